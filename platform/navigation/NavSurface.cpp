/*
 * Passes its object and cutting settings to the navigation system, at once through Build or
 * deferred through BuildSoon, and clears the mesh on deactivation. An activation before the first
 * frame requests nothing, since OnFirstFrame does so itself; started_ then stays set, and later
 * activations ask again.
 */
#include "platform/navigation/NavSurface.h"

#include <cmath>

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

NavMeshSettings NavSurface::settings() const {
    // The order must match the fields of NavMeshSettings: all six are floats, so a swap would
    // still compile.
    return {agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight};
}

void NavSurface::Build() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        navigation->Build(sceneObject(), settings());
    }
}

void NavSurface::BuildSoon() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        navigation->BuildSoon(sceneObject(), settings());
    }
}

void NavSurface::OnActivate() {
    if (started_) {
        BuildSoon();
    }
}

void NavSurface::OnFirstFrame() {
    started_ = true;
    BuildSoon();
}

void NavSurface::OnDeactivate() {
    auto* navigation = engine().FindSystem<NavigationSystem>();
    // If the system has since taken another object as its root, the mesh is not this surface's to
    // clear.
    if (navigation && navigation->root() == &sceneObject()) {
        navigation->Clear();
    }
}

void NavSurface::CheckAuthored(AuthoredCheck& check) const {
    auto positive = [&check](const char* name, float value) {
        // NaN fails every comparison, so `value <= 0` alone would let it through.
        if (!std::isfinite(value) || value <= 0.0f) {
            check.Error(std::string(name) + ": expected more than 0");
        }
    };
    positive("agentHeight", agentHeight);
    positive("cellSize", cellSize);
    positive("cellHeight", cellHeight);
    if (!std::isfinite(agentRadius) || agentRadius < 0.0f) {
        check.Error("agentRadius: expected at least 0");
    }
    if (!std::isfinite(maxClimb) || maxClimb < 0.0f) {
        check.Error("maxClimb: expected at least 0");
    }
    if (!std::isfinite(maxSlope) || maxSlope < 0.0f || maxSlope >= 90.0f) {
        check.Error("maxSlope: expected degrees from 0 to below 90");
    }
}

}  // namespace stackyard
