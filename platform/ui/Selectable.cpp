/*
 * Decides whether a widget may be used, starting with its own flags and then asking each enabled
 * CanvasGroup from its own object upwards.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace stackyard {

bool Selectable::IsInteractable() const {
    if (!interactable || !enabled()) {
        return false;
    }
    for (const GameObject* node = &gameObject(); node; node = node->parent()) {
        if (const auto* group = node->GetComponent<CanvasGroup>(); group && group->enabled()) {
            if (!group->interactable) {
                return false;
            }
            // Stops the walk only after this group's own flag was consulted.
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

}  // namespace stackyard
