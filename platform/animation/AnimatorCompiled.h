#pragma once

#include <vector>

#include "platform/animation/AnimationGraph.h"

namespace stackyard {

// The controller with every name resolved to an index, so an update compares
// numbers only. Anything that does not resolve is left out (Validate names it).
struct AnimationGraph::Compiled {
    enum class Mode { Greater, Less, Equals, NotEquals, True, False };
    struct Condition {
        int parameter;
        Mode mode;
        float threshold;
    };
    struct Transition {
        int to;
        int trigger;  // -1: none
        std::vector<Condition> conditions;
        float exitTime;
    };
    struct Blend {
        int motion;  // index into the state's `blend`
        float threshold;
    };
    struct State {
        std::vector<int> transitions;  // applicable ones, in list order
        int blendParameter = -1;
        std::vector<Blend> blend;  // by threshold, ascending
        int paceParameter = -1;
    };

    std::vector<AnimatorParameterType> types;
    std::vector<float> defaults;
    std::vector<Transition> transitions;
    std::vector<State> states;
    int defaultState = -1;
};

}  // namespace stackyard
