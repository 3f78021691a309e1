#pragma once

namespace stackyard {
class AssetRegistry;
class ComponentRegistry;
}  // namespace stackyard

namespace stackyard::app {

// The one place that lists every component and asset type content may name:
// each layer's Register... function is called from here. It also declares the
// managers a game scene must hold, so `check` and every session refuse a scene
// without them.
void RegisterAllTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard::app
