#pragma once

namespace stackyard {

class AssetRegistry;
class ComponentRegistry;

// Adds the renderer components (ShapeRenderer, MorphRenderer, PolylineRenderer,
// Camera, Light) and the Material asset, so content files can name them.
void RegisterRenderTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard
