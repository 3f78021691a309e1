#include "platform/render/Renderer.h"

namespace stackyard {

bool Renderer::ownsMaterial() const {
    return assetMaterial && assetMaterial->owner_.lock() == anchor();
}

const AssetRef<Material>& Renderer::material() {
    if (!ownsMaterial()) {
        assetMaterial = assetMaterial ? assetMaterial->Clone() : std::make_shared<Material>();
        assetMaterial->owner_ = anchor();
    }
    return assetMaterial;
}

void Renderer::OnCreate() {
    // An own copy of another renderer arrives here only by instantiation: copy it
    // again, or the original's later changes would show on this object too.
    if (assetMaterial && !assetMaterial->owner_.expired() && !ownsMaterial()) {
        material();
    }
}

}  // namespace stackyard
