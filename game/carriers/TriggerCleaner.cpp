#include "game/carriers/TriggerCleaner.h"

#include "platform/scene/Engine.h"

namespace stackyard {

void TriggerCleaner::OnStateBegin(Animator& /*animator*/, const AnimatorState& /*state*/) {
    AnimationSystem* driver = _AnimationSystem.Get();
    if (!driver) {
        return;
    }
    driver->canDoAction = true;
    // Rolled even without an animator, so the random sequence does not depend on it.
    Random& random = engine().random;
    for (const char* blend : {"AttackFloat", "JumpFloat", "SlideFloat"}) {
        const float value = random.Value();
        if (Animator* driven = driver->_animator.Get()) {
            driven->SetFloat(blend, value);
        }
    }
}

void TriggerCleaner::OnStateEnd(Animator& /*animator*/, const AnimatorState& /*state*/) {
    if (AnimationSystem* driver = _AnimationSystem.Get()) {
        driver->canDoAction = false;
    }
}

}  // namespace stackyard
