/*
 * Hands the surface's fields as build settings to the engine's NavigationSystem, and does nothing
 * where the engine has none. The first activation builds nothing, as started_ is still false; the
 * first frame asks for the mesh, and each later activation asks again.
 */
#include "platform/navigation/NavSurface.h"

#include <cmath>

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

NavMeshSettings NavSurface::settings() const {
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
    // The mesh may have been cut under another root since, and that one must stay.
    if (navigation && navigation->root() == &sceneObject()) {
        navigation->Clear();
    }
}

}  // namespace stackyard
