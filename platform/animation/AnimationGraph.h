#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/AssetType.h"

namespace stackyard {

// A parameter of an animator: "trigger", "float", "bool" or "int".
struct AnimatorParameter {
    static constexpr std::string_view kStructName = "AnimatorParameter";
    std::string name{};
    std::string type = "float";
    float defaultFloat = 0.0f;  // float and int parameters
    bool defaultBool = false;

    static void Describe(Describer<AnimatorParameter>& d) {
        d.Field("name", &AnimatorParameter::name)
            .Field("type", &AnimatorParameter::type)
            .Field("defaultFloat", &AnimatorParameter::defaultFloat)
            .Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

// One clip of a blend: shown fully when the blend parameter equals `threshold`.
struct BlendMotion {
    static constexpr std::string_view kStructName = "BlendMotion";
    std::string motion{};
    float threshold = 0.0f;

    static void Describe(Describer<BlendMotion>& d) {
        d.Field("motion", &BlendMotion::motion).Field("threshold", &BlendMotion::threshold);
    }
};

// A state of the machine. It shows `motion`, or, when `blendParameter` is set,
// a blend of `blend` motions by that float (stand, walk, run by speed). With
// `rootMotionPace` it moves its object forward along its facing at that pace
// (units per second), times the float `paceParameter` when one is named.
// `behaviours` names StateBehaviour component types on the animator's object
// whose enter and exit calls this state makes.
struct AnimatorState {
    static constexpr std::string_view kStructName = "AnimatorState";
    std::string name{};
    std::string motion{};
    float length = 1.0f;  // seconds of one cycle, for exit times
    bool loop = true;
    float speed = 1.0f;
    std::string blendParameter{};
    std::vector<BlendMotion> blend{};
    float rootMotionPace = 0.0f;
    std::string paceParameter{};
    std::vector<std::string> behaviours{};

    static void Describe(Describer<AnimatorState>& d) {
        d.Field("name", &AnimatorState::name)
            .Field("motion", &AnimatorState::motion)
            .Field("length", &AnimatorState::length)
            .Field("loop", &AnimatorState::loop)
            .Field("speed", &AnimatorState::speed)
            .Field("blendParameter", &AnimatorState::blendParameter)
            .Field("blend", &AnimatorState::blend)
            .Field("rootMotionPace", &AnimatorState::rootMotionPace)
            .Field("paceParameter", &AnimatorState::paceParameter)
            .Field("behaviours", &AnimatorState::behaviours);
    }
};

// A test on a parameter: mode "greater", "less", "equals", "notEquals" (floats
// and ints against `threshold`), "true" or "false" (bools).
struct AnimatorCondition {
    static constexpr std::string_view kStructName = "AnimatorCondition";
    std::string parameter{};
    std::string mode = "greater";
    float threshold = 0.0f;

    static void Describe(Describer<AnimatorCondition>& d) {
        d.Field("parameter", &AnimatorCondition::parameter)
            .Field("mode", &AnimatorCondition::mode)
            .Field("threshold", &AnimatorCondition::threshold);
    }
};

// A way from state `from` ("Any" or empty: from every other state) to `to`,
// taken when its trigger (if named) is set, every condition holds and, with an
// exit time, the state has played that many cycles (0.9 = 90 % of one). Taking
// it consumes the trigger. Transitions are tried in list order, one a frame.
struct AnimatorTransition {
    static constexpr std::string_view kStructName = "AnimatorTransition";
    std::string from{};
    std::string to{};
    std::string trigger{};
    std::vector<AnimatorCondition> conditions{};
    float exitTime = 0.0f;  // 0: none
    float duration = 0.0f;  // cross-fade seconds, for the drawer

    static void Describe(Describer<AnimatorTransition>& d) {
        d.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("trigger", &AnimatorTransition::trigger)
            .Field("conditions", &AnimatorTransition::conditions)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("duration", &AnimatorTransition::duration);
    }
};

enum class AnimatorParameterType { Trigger, Float, Bool, Int };

// The authored state machine shared by every animator that uses it.
class AnimationGraph : public Asset {
    STACKYARD_ASSET(AnimationGraph)
public:
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
    std::string defaultState{};  // empty: the first state

    // Problems with the authored machine (unknown states, parameters, types or
    // modes), one line each; empty when it is sound.
    std::vector<std::string> Validate() const;

    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
    static std::optional<AnimatorParameterType> ParseParameterType(std::string_view type);

    // The machine with names resolved to indices, built on first use. Call
    // Rebuild after editing a controller that animators already use.
    struct Compiled;
    std::shared_ptr<const Compiled> compiled() const;
    void Rebuild() { compiled_.reset(); }

    static void Describe(Describer<AnimationGraph>& d) {
        d.Field("parameters", &AnimationGraph::parameters)
            .Field("states", &AnimationGraph::states)
            .Field("transitions", &AnimationGraph::transitions)
            .Field("defaultState", &AnimationGraph::defaultState);
    }

private:
    mutable std::shared_ptr<const Compiled> compiled_;
};

}  // namespace stackyard
