#include "game/carriers/AnimationSystem.h"

#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
// A test character that has run this far is put back where it started.
constexpr float kFarthestZ = 50.0f;
}  // namespace

void AnimationSystem::OnFirstFrame() {
    _animator = FindComponent<Animator>();
}

void AnimationSystem::OnFrame() {
    if (!canDoAction) {
        return;
    }
    const Input& input = engine().input;
    if (Animator* animator = _animator.Get()) {
        if (input.KeyDown(Key::Space)) {
            animator->RaiseTrigger("Attack");
        }
        if (input.KeyDown(Key::ArrowUp)) {
            animator->RaiseTrigger("Jump");
        }
        if (input.KeyDown(Key::ArrowDown)) {
            animator->RaiseTrigger("Slide");
        }
    }
    if (transform().position().z > kFarthestZ) {
        transform().SetPosition(glm::vec3(0.0f));
    }
}

}  // namespace stackyard
