/*
 * Tells the navigation system, if the engine has one, that this object's surroundings changed,
 * both when the blocker turns on and when it turns off.
 */
#include "platform/navigation/NavBlocker.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void NavBlocker::OnActivate() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        navigation->MarkChanged(sceneObject());
    }
}

void NavBlocker::OnDeactivate() {
    if (auto* navigation = engine().FindSystem<NavigationSystem>()) {
        navigation->MarkChanged(sceneObject());
    }
}

}  // namespace stackyard
