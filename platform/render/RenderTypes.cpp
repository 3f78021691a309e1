/*
 * Registers the concrete render components and the material and model assets, each with its own
 * registry. A new renderer type needs a line here, and also a branch in RenderList::Collect, which
 * skips kinds it does not recognise.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/MorphRenderer.h"
#include "platform/render/PolylineRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void RegisterRenderTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<ShapeRenderer>();
    components.Add<ModelRenderer>();
    components.Add<MorphRenderer>();
    components.Add<PolylineRenderer>();
    components.Add<Camera>();
    components.Add<Light>();
    components.Add<BlobShadow>();
    assets.Add<Material>();
    assets.Add<Model>();
}

}  // namespace stackyard
