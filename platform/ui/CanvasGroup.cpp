/*
 * Fades a group through a custom tween that looks the group up again at every step.
 */
#include "platform/ui/CanvasGroup.h"

namespace stackyard {

TweenHandle TweenAlpha(TweenSystem& tweens, CanvasGroup& group, float to, float duration) {
    const float from = group.alpha;
    Ref<CanvasGroup> target(group);
    return tweens.Custom(TweenTarget::Of(group), duration, [target, from, to](float t) {
        if (CanvasGroup* live = target.Get()) {
            // The last step assigns `to` itself, since the interpolation could miss it by
            // rounding.
            live->alpha = t >= 1.0f ? to : from + (to - from) * t;
        }
    });
}

}  // namespace stackyard
