#pragma once

namespace stackyard {
class AssetRegistry;
class ComponentRegistry;
}  // namespace stackyard

namespace stackyard::app {

// The one place that lists every component and asset type content may name:
// each layer's Register... function is called from here.
void RegisterAllTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard::app
