#include "game/carriers/AnimationSystem.h"

#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
// A test character that has run this far is put back where it started.
constexpr float kFarthestZ = 50.0f;
}  // namespace

void AnimationSystem::OnFirstFrame() {
    _animator = GetComponent<Animator>();
}

void AnimationSystem::OnFrame() {
    if (!canDoAction) {
        return;
    }
    const Input& input = engine().input;
    if (Animator* animator = _animator.Get()) {
        if (input.KeyDown(Key::Space)) {
            animator->SetTrigger("Attack");
        }
        if (input.KeyDown(Key::UpArrow)) {
            animator->SetTrigger("Jump");
        }
        if (input.KeyDown(Key::DownArrow)) {
            animator->SetTrigger("Slide");
        }
    }
    if (transform().position().z > kFarthestZ) {
        transform().SetPosition(glm::vec3(0.0f));
    }
}

}  // namespace stackyard
