/*
 * Decides whether a widget may be used by walking from its own object up through the enabled
 * FadeGroups above it.
 */
#include "platform/ui/Pressable.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

bool Pressable::IsInteractable() const {
    if (!interactable || !enabled()) {
        return false;
    }
    for (const SceneObject* node = &sceneObject(); node; node = node->parent()) {
        if (const auto* group = node->FindComponent<FadeGroup>(); group && group->enabled()) {
            if (!group->interactable) {
                return false;
            }
            if (group->standsAlone) {
                // This group's own flag has already been checked; only the groups further up are
                // skipped.
                break;
            }
        }
    }
    return true;
}

}  // namespace stackyard
