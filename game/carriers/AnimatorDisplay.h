#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// The player's way of driving its character's animator. The flags say which
// kind of motion was asked for last; at most one is set.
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

    void OnCreate() override;

    // Start (speed above 0) or stop running; "yDir" carries the speed.
    void ForwardMovement(float speed);
    void StartJump(float i);
    void StartAttack(float i);
    void StartSlide(float i);
    void StartDodge(float i);
    void StartBlock(float i);
    void StartFly(float i);
    // Any trigger `name` with the float `name` + "Float"; sets no flag.
    void StartState(const std::string& name, float blendValue);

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

private:
    void AllStateBoolFalse();
    void Fire(bool AnimatorDisplay::*flag, const char* trigger, const char* blend, float value);
};

}  // namespace stackyard
