#pragma once

#include "platform/animation/Animator.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// The player's way of driving its character's animator.
class AnimatorDisplay : public Component {
    STACKYARD_COMPONENT(AnimatorDisplay)
public:
    float blendShapness = 0.0f;
    Ref<Animator> _animator;
    bool isIdle = false;
    bool isWalk = false;
    bool isRun = false;
    bool isJump = false;
    bool isAttack = false;
    bool isSlide = false;
    bool isDodge = false;
    bool isBlock = false;
    bool isFly = false;

    static void Describe(Describer<AnimatorDisplay>& d) {
        d.Field("blendShapness", &AnimatorDisplay::blendShapness)
            .Field("_animator", &AnimatorDisplay::_animator)
            .Field("isIdle", &AnimatorDisplay::isIdle)
            .Field("isWalk", &AnimatorDisplay::isWalk)
            .Field("isRun", &AnimatorDisplay::isRun)
            .Field("isJump", &AnimatorDisplay::isJump)
            .Field("isAttack", &AnimatorDisplay::isAttack)
            .Field("isSlide", &AnimatorDisplay::isSlide)
            .Field("isDodge", &AnimatorDisplay::isDodge)
            .Field("isBlock", &AnimatorDisplay::isBlock)
            .Field("isFly", &AnimatorDisplay::isFly);
    }
};

}  // namespace stackyard
