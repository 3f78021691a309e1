/*
 * Turns a state machine authored with names into one that works by index, and lists what is wrong
 * with the authored form. Validate and compiled() share the same lookup and parsing helpers but
 * treat errors differently: Validate describes them, while compiled() drops unusable transitions
 * and falls back to defaults, so a flawed graph still yields a machine. The compiled result is
 * cached in the graph on first use and handed out as a shared pointer. Rebuild only clears that
 * cache, so holders of an earlier result keep it unchanged.
 */
#include "platform/animation/AnimationGraph.h"

#include <algorithm>

#include "platform/animation/AnimatorCompiled.h"

namespace stackyard {

namespace {

using Mode = AnimationGraph::Compiled::Mode;

// The match is exact and case-sensitive. An unknown word gives nullopt, which Validate reports and
// compiled() answers by dropping the transition.
std::optional<Mode> ParseMode(std::string_view mode) {
    if (mode == "greater")
        return Mode::Greater;
    if (mode == "less")
        return Mode::Less;
    if (mode == "equals")
        return Mode::Equals;
    if (mode == "notEquals")
        return Mode::NotEquals;
    if (mode == "true")
        return Mode::True;
    if (mode == "false")
        return Mode::False;
    return std::nullopt;
}

// "Any" is reserved here: a state with that name can be the target of a transition, but as a
// source the word means the wildcard.
bool IsAny(const std::string& from) {
    return from.empty() || from == "Any";
}

// Numbers take the four comparisons, while bools and triggers take only true and false. A trigger
// can therefore also be tested by a condition, not just through the transition's trigger field.
bool ModeFits(Mode mode, AnimatorParameterType type) {
    const bool boolean = mode == Mode::True || mode == Mode::False;
    switch (type) {
        case AnimatorParameterType::Float:
        case AnimatorParameterType::Int:
            return !boolean;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return boolean;
    }
    return false;
}

}  // namespace

std::optional<AnimatorParameterType> AnimationGraph::ParseParameterType(std::string_view type) {
    if (type == "trigger")
        return AnimatorParameterType::Trigger;
    if (type == "float")
        return AnimatorParameterType::Float;
    if (type == "bool")
        return AnimatorParameterType::Bool;
    if (type == "int")
        return AnimatorParameterType::Int;
    return std::nullopt;
}

// The position in the list is the parameter's identity everywhere else, and compiled() fills its
// types and defaults in the same order. With duplicate names the first one wins, so a later one
// cannot be reached by name.
int AnimationGraph::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimationGraph::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::string> AnimationGraph::Validate() const {
    std::vector<std::string> problems;
    // Checks that a named parameter exists and, if wantFloat is set, that it is numeric; int
    // counts as numeric. A parameter whose type doesn't parse passes here, because the loop over
    // the parameters already reports it.
    auto parameterOfType = [&](const std::string& where, const std::string& parameter,
                               bool wantFloat) {
        const int index = FindParameter(parameter);
        if (index < 0) {
            problems.push_back(where + ": no parameter \"" + parameter + "\"");
            return;
        }
        auto type = ParseParameterType(parameters[index].type);
        if (wantFloat && type && *type != AnimatorParameterType::Float &&
            *type != AnimatorParameterType::Int) {
            problems.push_back(where + ": parameter \"" + parameter + "\" is not a float");
        }
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& parameter = parameters[i];
        const std::string where = "parameters[" + std::to_string(i) + "]";
        if (!ParseParameterType(parameter.type)) {
            problems.push_back(where + ".type: unknown type \"" + parameter.type +
                               "\" (expected trigger, float, bool or int)");
        }
        // The search returns the first match, so an entry that finds a lower index than its own is
        // a repeat. With "speed" at 0 and 2, entry 0 finds itself and passes, while entry 2 finds
        // 0 and is reported.
        if (FindParameter(parameter.name) != static_cast<int>(i)) {
            problems.push_back(where + ".name: \"" + parameter.name + "\" is declared twice");
        }
    }
    if (states.empty()) {
        problems.push_back("states: a controller needs at least one state");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& state = states[i];
        const std::string where = "states[" + std::to_string(i) + "]";
        if (FindState(state.name) != static_cast<int>(i)) {
            problems.push_back(where + ".name: \"" + state.name + "\" is declared twice");
        }
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // lengths.
        if (!(state.length > 0.0f)) {
            problems.push_back(where + ".length: expected more than 0 seconds");
        }
        if (!state.blendParameter.empty()) {
            parameterOfType(where + ".blendParameter", state.blendParameter, true);
            if (state.blend.empty()) {
                problems.push_back(where + ".blend: a blend by \"" + state.blendParameter +
                                   "\" needs at least one motion");
            }
        }
        if (!state.paceParameter.empty()) {
            parameterOfType(where + ".paceParameter", state.paceParameter, true);
        }
    }
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        problems.push_back("defaultState: no state \"" + defaultState + "\"");
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const auto& transition = transitions[i];
        const std::string where = "transitions[" + std::to_string(i) + "]";
        if (!IsAny(transition.from) && FindState(transition.from) < 0) {
            problems.push_back(where + ".from: no state \"" + transition.from + "\"");
        }
        if (FindState(transition.to) < 0) {
            problems.push_back(where + ".to: no state \"" + transition.to + "\"");
        }
        if (!transition.trigger.empty()) {
            // The index test must come first, as it guards the element access after it. A
            // parameter of unknown type parses to nullopt, which differs from Trigger and so is
            // reported here too.
            const int index = FindParameter(transition.trigger);
            if (index < 0 ||
                ParseParameterType(parameters[index].type) != AnimatorParameterType::Trigger) {
                problems.push_back(where + ".trigger: no trigger parameter \"" +
                                   transition.trigger + "\"");
            }
        }
        for (size_t c = 0; c < transition.conditions.size(); ++c) {
            const auto& condition = transition.conditions[c];
            const std::string at = where + ".conditions[" + std::to_string(c) + "]";
            const int index = FindParameter(condition.parameter);
            auto mode = ParseMode(condition.mode);
            // The chain reports at most one problem per condition, and its order matters: the last
            // branch indexes the parameter and dereferences the mode, which the first two have
            // shown to exist.
            if (index < 0) {
                problems.push_back(at + ".parameter: no parameter \"" + condition.parameter + "\"");
            } else if (!mode) {
                problems.push_back(at + ".mode: unknown mode \"" + condition.mode +
                                   "\" (expected greater, less, equals, notEquals, true or "
                                   "false)");
            } else if (auto type = ParseParameterType(parameters[index].type);
                       type && !ModeFits(*mode, *type)) {
                problems.push_back(at + ".mode: \"" + condition.mode + "\" does not fit the " +
                                   parameters[index].type + " parameter \"" + condition.parameter +
                                   "\"");
            }
        }
    }
    return problems;
}

// Being const, this stores its result in a mutable member. Edits to the graph made after the first
// call have no effect on the result until Rebuild clears it.
std::shared_ptr<const AnimationGraph::Compiled> AnimationGraph::compiled() const {
    if (compiled_) {
        return compiled_;
    }
    auto made = std::make_shared<Compiled>();
    for (const auto& parameter : parameters) {
        // An unknown type becomes Float rather than being skipped, which keeps the indices in
        // types and defaults equal to those in the authored list.
        const auto type = ParseParameterType(parameter.type).value_or(AnimatorParameterType::Float);
        made->types.push_back(type);
        // Triggers keep this zero, so they start out not raised.
        float value = 0.0f;
        if (type == AnimatorParameterType::Float) {
            value = parameter.defaultFloat;
        } else if (type == AnimatorParameterType::Int) {
            // The round trip through int drops the fraction: an authored 2.7 starts as 2.0.
            value = static_cast<float>(static_cast<int>(parameter.defaultFloat));
        } else if (type == AnimatorParameterType::Bool) {
            value = parameter.defaultBool ? 1.0f : 0.0f;
        }
        made->defaults.push_back(value);
    }
    // Gives -1 for a missing or non-numeric parameter, which the animator treats as no blending or
    // no pace factor. It reads made->types, so the parameter loop has to run first.
    auto floatParameter = [&](const std::string& parameterName) {
        const int index = FindParameter(parameterName);
        if (index < 0 || (made->types[index] != AnimatorParameterType::Float &&
                          made->types[index] != AnimatorParameterType::Int)) {
            return -1;
        }
        return index;
    };

    made->states.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& state = states[i];
        auto& out = made->states[i];
        if (!state.blendParameter.empty()) {
            out.blendParameter = floatParameter(state.blendParameter);
        }
        // Each entry stores its authored position because the sort below breaks the match between
        // the two lists. Authored thresholds 4, 0, 2 end up as positions 1, 2, 0, each still
        // leading to its own motion.
        for (size_t m = 0; m < state.blend.size(); ++m) {
            out.blend.push_back({static_cast<int>(m), state.blend[m].threshold});
        }
        // The animator's blend search relies on ascending thresholds. The stable sort keeps
        // motions with equal thresholds in authored order.
        std::stable_sort(out.blend.begin(), out.blend.end(),
                         [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        if (!state.paceParameter.empty()) {
            out.paceParameter = floatParameter(state.paceParameter);
        }
    }

    for (const auto& transition : transitions) {
        Compiled::Transition out{FindState(transition.to), -1, {}, transition.exitTime};
        // Here -1 stands both for the wildcard and for an unknown source, so the next line asks
        // IsAny again to tell them apart. Without that, a misspelt source would act as "Any".
        const int from = IsAny(transition.from) ? -1 : FindState(transition.from);
        bool sound = out.to >= 0 && (from >= 0 || IsAny(transition.from));
        if (!transition.trigger.empty()) {
            out.trigger = FindParameter(transition.trigger);
            sound = sound && out.trigger >= 0 &&
                    made->types[out.trigger] == AnimatorParameterType::Trigger;
        }
        for (const auto& condition : transition.conditions) {
            const int parameter = FindParameter(condition.parameter);
            const auto mode = ParseMode(condition.mode);
            if (parameter < 0 || !mode || !ModeFits(*mode, made->types[parameter])) {
                sound = false;
                break;
            }
            out.conditions.push_back({parameter, *mode, condition.threshold});
        }
        if (!sound) {
            continue;  // a broken transition never fires; Validate reports it
        }
        // Taken before the push, so it is the position the new entry will get. It can be lower
        // than the authored position, since dropped transitions take no slot.
        const int index = static_cast<int>(made->transitions.size());
        made->transitions.push_back(std::move(out));
        // Each state gets its own list of the transitions that may leave it, wildcard ones
        // included, in authored order, which decides which one is tried first. With three states,
        // "Any" to state 1 is added to states 0 and 2.
        for (size_t s = 0; s < made->states.size(); ++s) {
            // From "Any" never re-enters the state it leads to; an explicit
            // transition to itself does (and so can consume a trigger).
            if (from == static_cast<int>(s) ||
                (from < 0 && made->transitions[index].to != static_cast<int>(s))) {
                made->states[s].transitions.push_back(index);
            }
        }
    }

    // An empty name picks the first state, and so does an unknown one through the check below.
    // Only a graph without states leaves -1, which the animator takes as nothing to play.
    made->defaultState = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
    if (made->defaultState < 0 && !states.empty()) {
        made->defaultState = 0;
    }
    compiled_ = made;
    return compiled_;
}

}  // namespace stackyard
