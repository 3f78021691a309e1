/*
 * Reports its object to the navigation system as changed, both on activation and on deactivation;
 * with no such system in the engine, neither does anything.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void NavMeshObstacle::OnActivate() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        navigation->MarkChanged(gameObject());
    }
}

void NavMeshObstacle::OnDeactivate() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        navigation->MarkChanged(gameObject());
    }
}

}  // namespace stackyard
