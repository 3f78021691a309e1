/*
 * Turns motion requests into animator triggers, each paired with a float, and keeps flags that
 * record the latest request. A request first clears all flags, then sets its own if it has one.
 * The animator is looked up once at creation; without it the flags still change and nothing is
 * animated.
 */
#include "game/carriers/AnimatorDisplay.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FloatText.h"

namespace stackyard {

namespace {
constexpr float kRunSpeed = 2.0f;
}  // namespace

void AnimatorDisplay::OnCreate() {
    _animator = FindComponent<Animator>();
}

void AnimatorDisplay::AllStateBoolFalse() {
    isIdle = isWalk = isRun = isJump = isAttack = isSlide = isDodge = isBlock = isFly = false;
}

// "Run" is raised for every speed, 0 included, so the animator can tell stopping from running only
// by "yDir".
void AnimatorDisplay::ForwardMovement(float speed) {
    AllStateBoolFalse();
    if (Animator* animator = _animator.Get()) {
        animator->RaiseTrigger("Run");
        animator->SetFloat("yDir", speed);
    }
    if (speed == 0.0f) {
        isIdle = true;
    } else if (speed < kRunSpeed) {
        isWalk = true;
    } else if (speed == kRunSpeed) {
        isRun = true;
    }
}

// The member pointer lets one body serve all six action starters. Clearing has to come before
// setting, or the new flag would be wiped too.
void AnimatorDisplay::Fire(bool AnimatorDisplay::*flag, const char* trigger, const char* blend,
                           float value) {
    AllStateBoolFalse();
    this->*flag = true;
    if (Animator* animator = _animator.Get()) {
        animator->RaiseTrigger(trigger);
        animator->SetFloat(blend, value);
    }
}

void AnimatorDisplay::StartJump(float i) {
    Fire(&AnimatorDisplay::isJump, "Jump", "JumpFloat", i);
}
void AnimatorDisplay::StartAttack(float i) {
    Fire(&AnimatorDisplay::isAttack, "Attack", "AttackFloat", i);
}
void AnimatorDisplay::StartSlide(float i) {
    Fire(&AnimatorDisplay::isSlide, "Slide", "SlideFloat", i);
}
void AnimatorDisplay::StartDodge(float i) {
    engine().log.Debug(ShortestFloatText(i));
    Fire(&AnimatorDisplay::isDodge, "Dodge", "DodgeFloat", i);
}
void AnimatorDisplay::StartBlock(float i) {
    Fire(&AnimatorDisplay::isBlock, "Block", "BlockFloat", i);
}
void AnimatorDisplay::StartFly(float i) {
    Fire(&AnimatorDisplay::isFly, "Fly", "FlyFloat", i);
}

void AnimatorDisplay::StartState(const std::string& name, float blendValue) {
    AllStateBoolFalse();
    if (Animator* animator = _animator.Get()) {
        animator->RaiseTrigger(name);
        // The name "Jump" drives "Jump" and "JumpFloat", the same pair StartJump uses.
        animator->SetFloat(name + "Float", blendValue);
    }
}

}  // namespace stackyard
