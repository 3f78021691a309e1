/*
 * Plays a compiled animation graph for one object. The graph is shared, while the parameter
 * values, current state and time in that state belong to the animator. Advance drives it: it binds
 * to the controller, makes a pending enter call, takes at most one transition, moves time on and
 * applies root motion. Parameter calls from outside only change values, which the next Advance
 * tests. Behaviour callbacks may replace the controller, so EnsureBound runs again after them
 * before compiled data is used.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorCompiled.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/RootMotionReceiver.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

using Compiled = AnimationGraph::Compiled;

std::string_view TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "float";
}

// Equality is exact. It suits ints, which floats hold exactly up to 16,777,216, but a computed
// float can miss its threshold by a rounding error.
bool Holds(const Compiled::Condition& condition, float value) {
    switch (condition.mode) {
        case Compiled::Mode::Greater:
            return value > condition.threshold;
        case Compiled::Mode::Less:
            return value < condition.threshold;
        case Compiled::Mode::Equals:
            return value == condition.threshold;
        case Compiled::Mode::NotEquals:
            return value != condition.threshold;
        case Compiled::Mode::True:
            return value != 0.0f;
        case Compiled::Mode::False:
            return value == 0.0f;
    }
    return false;
}

}  // namespace

// Binding compares controller pointers, so a swapped or cleared controller is noticed at the next
// call that needs it. Values return to their defaults and the state to the default one, with no
// exit call for the state left behind. Rebuild on the same graph leaves the pointer unchanged, so
// a bound animator keeps its old machine until Rebind.
bool Animator::EnsureBound() const {
    if (controller.get() != boundTo_ || (controller && !compiled_)) {
        boundTo_ = controller.get();
        compiled_ = controller ? controller->compiled() : nullptr;
        values_ = compiled_ ? compiled_->defaults : std::vector<float>{};
        state_ = compiled_ ? compiled_->defaultState : -1;
        stateTime_ = 0.0f;
        // Leaves the enter call to the next Advance, so that binding from a getter doesn't run
        // behaviours.
        entered_ = false;
    }
    return compiled_ != nullptr;
}

void Animator::Rebind() {
    // Forgetting the pointer makes the same controller look new, which forces EnsureBound to fetch
    // the compiled machine again and start over.
    boundTo_ = nullptr;
    compiled_.reset();
    EnsureBound();
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    if (!EnsureBound()) {
        return -1;
    }
    const int index = controller->FindParameter(name);
    // Types must match exactly: asking for an int parameter as a float fails just like an unknown
    // name, and the caller then writes nothing or returns zero.
    if (index >= 0 && compiled_->types[index] == type) {
        return index;
    }
    // Remembers names already complained about, so a script that uses a wrong name every frame
    // logs it once rather than each time.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        if (sceneObject().isLive()) {
            engine().log.Debug("Animator " + sceneObject().name + ": no " +
                               std::string(TypeName(type)) + " parameter \"" + std::string(name) +
                               "\"");
        }
    }
    return -1;
}

void Animator::RaiseTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        // A raised trigger stays up until a transition consumes it, ClearTrigger lowers it or the
        // animator binds anew, so it may be raised well before a transition can use it.
        values_[i] = 1.0f;
    }
}

void Animator::ClearTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[i] = 0.0f;
    }
}

bool Animator::GetTrigger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Float); i >= 0) {
        values_[i] = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Bool); i >= 0) {
        values_[i] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Int); i >= 0) {
        values_[i] = static_cast<float>(value);
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

const AnimatorState* Animator::currentState() const {
    // The index comes from the compiled machine but is used on the authored list, which may have
    // been shortened since, hence the range check.
    if (!EnsureBound() || state_ < 0 || static_cast<size_t>(state_) >= controller->states.size()) {
        return nullptr;
    }
    return &controller->states[state_];
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* state = currentState();
    return state ? std::string_view(state->name) : std::string_view();
}

// Counts cycles without wrapping: 3 seconds into a looping state of length 2 gives 1.5. A length
// of zero or less gives 0 instead of a division by zero.
float Animator::normalizedTime() const {
    const AnimatorState* state = currentState();
    return state && state->length > 0.0f ? stateTime_ / state->length : 0.0f;
}

// Yields one motion at full weight, or two neighbours whose weights add up to 1. Values outside
// the thresholds are clamped to the first or last motion.
Animator::Motions Animator::CurrentMotions() const {
    const AnimatorState* state = currentState();
    if (!state) {
        return {};
    }
    const auto one = [](std::string_view motion) { return Motions{{{{motion, 1.0f}}}, 1}; };
    const Compiled::State& compiled = compiled_->states[state_];
    if (compiled.blendParameter < 0 || compiled.blend.empty()) {
        return one(state->motion);
    }
    const float value = values_[compiled.blendParameter];
    const auto& blend = compiled.blend;
    auto motion = [&](const Compiled::Blend& entry) {
        return std::string_view(state->blend[entry.motion].motion);
    };
    if (value <= blend.front().threshold) {
        return one(motion(blend.front()));
    }
    // Finds the first upper threshold above the value. With thresholds 0, 2, 6 and value 3, the
    // pair 2 and 6 gives t = 0.25, so weights 0.75 and 0.25. The value is at least low by this
    // point, so value < high also means high > low: equal thresholds never cause a division by
    // zero.
    for (size_t i = 0; i + 1 < blend.size(); ++i) {
        const float low = blend[i].threshold;
        const float high = blend[i + 1].threshold;
        if (value < high) {
            const float t = (value - low) / (high - low);
            return {{{{motion(blend[i]), 1.0f - t}, {motion(blend[i + 1]), t}}}, 2};
        }
    }
    return one(motion(blend.back()));
}

bool Animator::TransitionReady(int transition) const {
    const Compiled::Transition& t = compiled_->transitions[transition];
    if (t.trigger >= 0 && values_[t.trigger] == 0.0f) {
        return false;
    }
    for (const auto& condition : t.conditions) {
        if (!Holds(condition, values_[condition.parameter])) {
            return false;
        }
    }
    // Time counts as it stood before this frame's step, since Advance tests transitions first. A
    // state that doesn't loop stops at 1.0, so an exit time above 1 is only reached by looping
    // states.
    return t.exitTime <= 0.0f || normalizedTime() >= t.exitTime;
}

void Animator::TakeTransition(int transition) {
    const Compiled::Transition& t = compiled_->transitions[transition];
    // Taking a transition uses up the triggers it asked for.
    if (t.trigger >= 0) {
        values_[t.trigger] = 0.0f;
    }
    // A trigger can also be asked for through a condition, so those are lowered as well; otherwise
    // it could fire again from the new state.
    for (const auto& condition : t.conditions) {
        if (compiled_->types[condition.parameter] == AnimatorParameterType::Trigger) {
            values_[condition.parameter] = 0.0f;
        }
    }
    // The state changes before the exit calls, so a behaviour that asks for the current state in
    // OnStateEnd already sees the new one. The compiled transition isn't read after those calls,
    // as they may rebind and release it.
    const int from = state_;
    state_ = t.to;
    stateTime_ = 0.0f;
    entered_ = false;
    CallBehaviours(from, false);
}

void Animator::CallBehaviours(int state, bool enter) {
    if (state < 0 || !controller) {
        return;
    }
    // Hold the controller: a behaviour may swap it or destroy this object.
    const auto keep = controller;
    const AnimatorState& authored = keep->states[state];
    if (authored.behaviours.empty()) {
        return;
    }
    // The behaviours are collected first and called afterwards, because a callback may change the
    // component list and upset a loop over it. Each is looked up again through its Ref just before
    // its call, and skipped if that gives null.
    std::vector<Ref<StateBehaviour>> called;
    for (const auto& component : sceneObject().components()) {
        auto* behaviour = dynamic_cast<StateBehaviour*>(component.get());
        if (behaviour && behaviour->receivesCalls() &&
            std::find(authored.behaviours.begin(), authored.behaviours.end(),
                      behaviour->type().name) != authored.behaviours.end()) {
            called.emplace_back(behaviour);
        }
    }
    for (const auto& behaviour : called) {
        if (StateBehaviour* live = behaviour.Get()) {
            if (enter) {
                live->OnStateBegin(*this, authored);
            } else {
                live->OnStateEnd(*this, authored);
            }
        }
    }
}

void Animator::Advance(double frameTime) {
    if (!EnsureBound() || state_ < 0) {
        return;
    }
    // True on the first update after binding, when the default state hasn't had its enter call
    // yet.
    if (!entered_) {
        entered_ = true;
        CallBehaviours(state_, true);
        if (!EnsureBound() || state_ < 0) {
            return;
        }
    }
    // The list being walked belongs to the compiled machine, which a callback may replace. Once a
    // transition is taken, each path leaves the loop without touching the list again.
    for (int transition : compiled_->states[state_].transitions) {
        if (TransitionReady(transition)) {
            TakeTransition(transition);
            if (!EnsureBound() || state_ < 0) {
                return;
            }
            // Set before the calls, so that if a behaviour swaps the controller, the reset to
            // false made by rebinding survives and the new default state gets its own enter call
            // next time.
            entered_ = true;
            CallBehaviours(state_, true);
            if (!EnsureBound() || state_ < 0) {
                return;
            }
            break;  // one transition an update, as the machine is drawn
        }
    }
    const AnimatorState& state = controller->states[state_];
    // Both speeds multiply: a 0.02 second frame at animator speed 2 and state speed 0.5 adds 0.02.
    // A state entered in this update gets the whole step too.
    const float step = static_cast<float>(frameTime) * speed * state.speed;
    stateTime_ += step;
    if (!state.loop && state.length > 0.0f) {
        stateTime_ = std::min(stateTime_, state.length);
    }
    if (followRootMotion && receivesCalls()) {
        ApplyRootMotion(frameTime);
    }
}

// Needs a bound controller and a valid state, which Advance has ensured. The pace scales with the
// animator's speed but not the state's: pace 2 at speed 1 with a pace parameter of 1.5 gives 3
// units a second.
void Animator::ApplyRootMotion(double frameTime) {
    const AnimatorState& state = controller->states[state_];
    const Compiled::State& compiled = compiled_->states[state_];
    float pace = state.rootMotionPace * speed;
    if (compiled.paceParameter >= 0) {
        pace *= values_[compiled.paceParameter];
    }
    glm::vec3 velocity(0.0f);
    if (pace != 0.0f) {
        glm::vec3 forward = transform().forward();
        // Flattens the facing so that looking up or down doesn't lift the object, then divides by
        // the remaining length to keep the full pace: (0.6, 0.8, 0) becomes (1, 0, 0). Facing
        // almost straight up or down leaves no usable direction, and the velocity stays zero.
        forward.y = 0.0f;
        const float length = glm::length(forward);
        if (length > 1e-6f) {
            velocity = forward / length * pace;
        }
    }
    // A receiver takes over the movement, and the return keeps the transform from being moved a
    // second time. It is called with zero velocity too, so it also hears of a stop.
    if (auto* receiver = sceneObject().FindComponent<RootMotionReceiver>()) {
        receiver->ReceiveRootMotion(velocity, frameTime);
        return;
    }
    if (velocity != glm::vec3(0.0f)) {
        transform().Translate(velocity * static_cast<float>(frameTime));
    }
}

void Animator::CheckAuthored(AuthoredCheck& check) const {
    // Having no controller is allowed and reports nothing.
    if (!controller) {
        return;
    }
    for (const std::string& problem : controller->Validate()) {
        check.Error("controller \"" + controller->name + "\": " + problem);
    }
}

void Animator::OnCreate() {
    EnsureBound();
}

void Animator::OnActivate() {
    if (auto* system = engine().FindSystem<AnimatorSystem>()) {
        system->Add(*this);
        registered_ = true;
    }
    // Without a system yet, each frame looks for one.
    SetWantsFrameCalls(!registered_);
}

void Animator::OnFrame() {
    // Runs only while no system has been found; the OnActivate call that finds one also turns the
    // frame calls off.
    if (!registered_) {
        OnActivate();
    }
}

void Animator::OnDeactivate() {
    if (auto* system = engine().FindSystem<AnimatorSystem>()) {
        system->Remove(*this);
    }
    // Cleared even if the system is gone, so that the next activation starts from an unregistered
    // state.
    registered_ = false;
}

}  // namespace stackyard
