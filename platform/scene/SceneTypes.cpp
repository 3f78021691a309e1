/*
 * Adds the ActiveSwitch component type to the caller's registry.
 */
#include "platform/scene/SceneTypes.h"

#include "platform/scene/ActiveSwitch.h"

namespace stackyard {

void RegisterSceneTypes(ComponentRegistry& components) {
    components.Add<ActiveSwitch>();
}

}  // namespace stackyard
