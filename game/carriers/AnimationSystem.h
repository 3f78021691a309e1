#pragma once

#include "platform/animation/Animator.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// A keyboard driver for trying a character's action animations: space, up and
// down fire "Attack", "Jump" and "Slide" while a TriggerCleaner state allows it.
class AnimationSystem : public Component {
    STACKYARD_COMPONENT(AnimationSystem)
public:
    Ref<Animator> _animator;
    bool canDoAction = false;  // opened and closed by TriggerCleaner

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Describe(Describer<AnimationSystem>& d) {
        d.Field("_animator", &AnimationSystem::_animator);
    }
};

}  // namespace stackyard
