/*
 * Registers an agent with the engine's NavigationSystem on activation and forwards goal calls
 * there; while system_ is null, those calls do nothing.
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
        // Cleared so the destructor does not remove the agent a second time.
        system_ = nullptr;
    }
    velocity_ = glm::vec3(0.0f);
    onMesh_ = false;
}

// Covers an agent destroyed while still registered, without OnDeactivate having run.
NavAgent::~NavAgent() {
    if (system_) {
        system_->Remove(*this);
    }
}

}  // namespace stackyard
