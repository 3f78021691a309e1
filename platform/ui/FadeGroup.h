#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiComponent.h"

namespace stackyard {

// Fades and locks a whole widget subtree. `alpha` multiplies the colour alpha of
// every widget beneath (groups inside groups multiply). Under a group that is
// not `interactable` nothing can be pressed (it still swallows presses, as a
// visible panel does); with `catchesPresses` false presses pass through the
// subtree to whatever lies behind. Widgets whose combined alpha is 0 are
// invisible: they are not drawn and presses pass through them.
class FadeGroup final : public UiComponent {
    STACKYARD_COMPONENT(FadeGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool catchesPresses = true;
    bool standsAlone = false;

    static void Describe(Describer<FadeGroup>& d) {
        d.Field("alpha", &FadeGroup::alpha)
            .Field("interactable", &FadeGroup::interactable)
            .Field("catchesPresses", &FadeGroup::catchesPresses)
            .Field("standsAlone", &FadeGroup::standsAlone);
    }
};

// Tweens the group's alpha from its current value to `to`; the tween's target
// is the group component.
TweenHandle TweenAlpha(TweenSystem& tweens, FadeGroup& group, float to, float duration);

}  // namespace stackyard
