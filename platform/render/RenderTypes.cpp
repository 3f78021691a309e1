#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void RegisterRenderTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<MeshRenderer>();
    components.Add<SkinnedMeshRenderer>();
    components.Add<LineRenderer>();
    components.Add<Camera>();
    components.Add<Light>();
    assets.Add<Material>();
}

}  // namespace stackyard
