/*
 * Each frame this walks the hints in list order, lets the first active one that has a FadeGroup
 * show, and sets the alpha of later active ones to zero.
 */
#include "game/ui/OneHint.h"

#include "platform/scene/AuthoredCheck.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

void OneHint::CheckAuthored(AuthoredCheck& check) const {
    for (const Ref<SceneObject>& hint : hints) {
        if (hint && !hint->FindComponent<FadeGroup>()) {
            check.Error("hints: each hint needs a FadeGroup to wait faded out behind");
            break;
        }
    }
}

void OneHint::OnFrame() {
    held_.resize(hints.size(), false);
    shown_ = nullptr;
    for (size_t i = 0; i < hints.size(); ++i) {
        SceneObject* hint = hints[i].Get();
        FadeGroup* group = hint ? hint->FindComponent<FadeGroup>() : nullptr;
        if (!group) {
            continue;
        }
        const bool wants = hint->activeInTree();
        if (wants && !shown_) {
            shown_ = hint;
            // Alpha is restored only where held_ records that this loop zeroed it, so a fade run
            // by something else on the visible hint is left alone.
            if (held_[i]) {
                group->alpha = 1.0f;
                held_[i] = false;
            }
        } else if (wants) {
            group->alpha = 0.0f;
            held_[i] = true;
        } else if (held_[i]) {
            group->alpha = 1.0f;  // shown as authored the next time it comes
            held_[i] = false;
        }
    }
}

}  // namespace stackyard
