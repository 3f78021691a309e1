/*
 * Connects an agent component to the navigation system for as long as it is active. Activation
 * stores the system pointer and registers the agent; goal and path calls are passed on through
 * that pointer and do nothing without it.
 */
#include "platform/navigation/NavAgent.h"

#include <cmath>

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

bool NavAgent::SetGoal(const glm::vec3& target) {
    return system_ && system_->SetGoal(*this, target);
}

void NavAgent::ResetPath() {
    if (system_) {
        system_->ResetPath(*this);
    }
}

void NavAgent::OnActivate() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        system_ = navigation;
        navigation->Add(*this);
    }
}

void NavAgent::OnDeactivate() {
    if (system_) {
        system_->Remove(*this);
        // Cleared so that the destructor does not remove the agent a second time.
        system_ = nullptr;
    }
    velocity_ = glm::vec3(0.0f);
    onMesh_ = false;
}

NavAgent::~NavAgent() {
    // Covers an agent destroyed while still registered, so the system is not left with a dangling
    // reference.
    if (system_) {
        system_->Remove(*this);
    }
}

void NavAgent::CheckAuthored(AuthoredCheck& check) const {
    const struct {
        const char* name;
        float value;
        bool zeroAllowed;
    } values[] = {
        {"speed", speed, true},         {"acceleration", acceleration, true},
        {"turnSpeed", turnSpeed, true}, {"arrivalDistance", arrivalDistance, true},
        {"radius", radius, false},      {"height", height, false},
    };
    for (const auto& v : values) {
        // NaN and infinity get the same message as a value out of range, and the loop goes on to
        // report every bad field.
        if (!std::isfinite(v.value) || v.value < 0.0f || (!v.zeroAllowed && v.value == 0.0f)) {
            check.Error(std::string(v.name) +
                        (v.zeroAllowed ? ": expected at least 0" : ": expected more than 0"));
        }
    }
}

}  // namespace stackyard
