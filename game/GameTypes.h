#pragma once

#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Every game component and asset type, by the names content files use.
void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard
