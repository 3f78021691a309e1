#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationGraph.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Runs an AnimationGraph for one object: parameters, the current state, its
// transitions, state behaviours and root motion. Updated once a frame by the
// AnimatorSystem, after routines and tweens. Setting a parameter the controller
// lacks (or of another type) changes nothing and logs, once per name,
// "Animator <object>: no <type> parameter \"<name>\"".
class Animator : public Component {
    STACKYARD_COMPONENT(Animator)
public:
    AssetRef<AnimationGraph> controller;
    bool followRootMotion = true;
    float speed = 1.0f;

    // A trigger stays set until a transition consumes it or it is reset.
    void RaiseTrigger(std::string_view name);
    void ClearTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The current state (nullptr without a controller or states).
    const AnimatorState* currentState() const;
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // Seconds in the current state, scaled by state and animator speed.
    float stateTime() const { return stateTime_; }
    // Cycles played of the current state (stateTime / length).
    float normalizedTime() const;

    // What to show: the current state's motions with their weights (summing to
    // 1); one entry for a plain state.
    struct MotionWeight {
        std::string_view motion;
        float weight;
    };
    // At most two: a blend mixes the two motions either side of its value.
    struct Motions {
        std::array<MotionWeight, 2> items{};
        size_t count = 0;
        const MotionWeight* begin() const { return items.data(); }
        const MotionWeight* end() const { return items.data() + count; }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
    };
    Motions CurrentMotions() const;

    // One step: transitions, behaviours, root motion. The AnimatorSystem calls it.
    void Advance(double frameTime);
    // Back to the default state with parameters at their defaults (no behaviour
    // calls).
    void Rebind();

    // Reports the controller's problems (AnimationGraph::Validate).
    void CheckAuthored(AuthoredCheck& check) const override;

    void OnCreate() override;
    void OnActivate() override;
    // Joins an AnimatorSystem added after this animator became active.
    void OnFrame() override;
    void OnDeactivate() override;

    static void Describe(Describer<Animator>& d) {
        d.Field("controller", &Animator::controller)
            .Field("followRootMotion", &Animator::followRootMotion)
            .Field("speed", &Animator::speed);
    }

private:
    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
    bool EnsureBound() const;
    bool TransitionReady(int transition) const;
    void TakeTransition(int transition);
    void CallBehaviours(int state, bool enter);
    void ApplyRootMotion(double frameTime);

    // Bound lazily (setters may come before the first update); `compiled_` keeps
    // the resolved machine alive even if the controller is swapped.
    mutable const AnimationGraph* boundTo_ = nullptr;
    mutable std::shared_ptr<const AnimationGraph::Compiled> compiled_;
    mutable std::vector<float> values_;  // one per parameter; triggers 0 or 1
    mutable int state_ = -1;
    mutable float stateTime_ = 0.0f;
    mutable bool entered_ = false;               // the current state's enter calls are made
    mutable std::vector<std::string> reported_;  // unknown names already logged
    bool registered_ = false;
};

}  // namespace stackyard
