#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// The component types of the scene layer itself, by the names content uses.
void RegisterSceneTypes(ComponentRegistry& components);

}  // namespace stackyard
