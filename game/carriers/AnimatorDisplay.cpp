#include "game/carriers/AnimatorDisplay.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr float kRunSpeed = 2.0f;

// Shortest form that reads back as the same float ("0.3", not "0.300000").
std::string ShortFloat(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // Standard libraries without float to_chars (emscripten's libc++): the
    // fewest significant digits that read back as the same float.
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            return buffer;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
#endif
}
}  // namespace

void AnimatorDisplay::OnCreate() {
    _animator = FindComponent<Animator>();
}

void AnimatorDisplay::AllStateBoolFalse() {
    isIdle = isWalk = isRun = isJump = isAttack = isSlide = isDodge = isBlock = isFly = false;
}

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
    engine().log.Debug(ShortFloat(i));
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
        animator->SetFloat(name + "Float", blendValue);
    }
}

}  // namespace stackyard
