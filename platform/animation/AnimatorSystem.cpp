/*
 * Steps the registered animators in joining order. Remove only blanks an entry, and AfterRoutines
 * erases the blanks once its loop is done, so positions hold still while an animator's step adds
 * or removes others.
 */
#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace stackyard {

void AnimatorSystem::Add(Animator& animator) {
    for (const auto& known : animators_) {
        if (known == &animator) {
            return;
        }
    }
    // An animator removed and added again gets a new entry at the end, so it then updates after
    // the others.
    animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    for (auto& known : animators_) {
        if (known == &animator) {
            known = nullptr;
            dirty_ = true;
        }
    }
}

size_t AnimatorSystem::animatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                             [](const Ref<Animator>& a) { return a.Get(); }));
}

void AnimatorSystem::AfterRoutines(double frameTime) {
    // Animators activated during this pass join next frame.
    const size_t count = animators_.size();
    // Walks by index because an Add made inside Advance can reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = animators_[i].Get()) {
            animator->Advance(frameTime);
        } else {
            dirty_ = true;
        }
    }
    if (dirty_) {
        std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.Get(); });
        dirty_ = false;
    }
}

}  // namespace stackyard
