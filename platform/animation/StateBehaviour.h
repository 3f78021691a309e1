#pragma once

#include "platform/scene/Component.h"

namespace stackyard {

class Animator;
struct AnimatorState;

// A component the animator calls when it enters or leaves a state that names
// the behaviour's type in its `behaviours` list. It sits on the animator's own
// object, so its fields are authored (and references remapped) like any
// component's. Derive and declare with STACKYARD_COMPONENT as usual.
class StateBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "StateBehaviour";

    virtual void OnStateBegin(Animator& /*animator*/, const AnimatorState& /*state*/) {}
    virtual void OnStateEnd(Animator& /*animator*/, const AnimatorState& /*state*/) {}
};

}  // namespace stackyard
