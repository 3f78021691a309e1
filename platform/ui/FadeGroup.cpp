/*
 * Fades a FadeGroup from its alpha at the time of the call, finding the group anew at every step.
 */
#include "platform/ui/FadeGroup.h"

namespace stackyard {

TweenHandle TweenAlpha(TweenSystem& tweens, FadeGroup& group, float to, float duration) {
    const float from = group.alpha;
    Ref<FadeGroup> target(group);
    return tweens.Custom(TweenTarget::Of(group), duration, [target, from, to](float t) {
        if (FadeGroup* live = target.Get()) {
            // Ends on exactly `to`, where the interpolation might be off by a rounding error.
            live->alpha = t >= 1.0f ? to : from + (to - from) * t;
        }
    });
}

}  // namespace stackyard
