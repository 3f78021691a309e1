#pragma once

#include <string>
#include <vector>

#include "game/carriers/AnimationSystem.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Put on the animator states in which the keyboard driver may act: entering
// one opens the driver's window and rolls new blend values for its actions,
// leaving it closes the window.
class TriggerCleaner : public StateBehaviour {
    STACKYARD_COMPONENT(TriggerCleaner)
public:
    std::vector<std::string> clearAtEnter;
    std::vector<std::string> cleatAtExit;
    Ref<AnimationSystem> _AnimationSystem;

    void OnStateBegin(Animator& animator, const AnimatorState& state) override;
    void OnStateEnd(Animator& animator, const AnimatorState& state) override;

    static void Describe(Describer<TriggerCleaner>& d) {
        d.Field("clearAtEnter", &TriggerCleaner::clearAtEnter)
            .Field("cleatAtExit", &TriggerCleaner::cleatAtExit)
            .Field("_AnimationSystem", &TriggerCleaner::_AnimationSystem);
    }
};

}  // namespace stackyard
