#pragma once

#include <vector>

#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Animator;

// Advances every active animator once a frame, after routines and tweens, in the
// order they joined. Add it with engine.AddSystem<AnimatorSystem>(); animators
// already active then join at their next frame.
class AnimatorSystem : public EngineSystem {
public:
    void AfterRoutines(double frameTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t animatorCount() const;

private:
    std::vector<Ref<Animator>> animators_;
    bool dirty_ = false;  // removals left holes to compact
};

}  // namespace stackyard
