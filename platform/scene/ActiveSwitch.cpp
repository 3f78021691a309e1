/*
 * Sets or flips an object's own active flag, looking the target up again at each call.
 */
#include "platform/scene/ActiveSwitch.h"

namespace stackyard {

SceneObject& ActiveSwitch::Target() const {
    SceneObject* chosen = target.Get();
    return chosen ? *chosen : sceneObject();
}

void ActiveSwitch::Toggle() {
    SceneObject& object = Target();
    object.SetActiveFlag(!object.activeFlag());
}

}  // namespace stackyard
