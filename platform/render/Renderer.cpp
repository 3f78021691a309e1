#include "platform/render/Renderer.h"

namespace stackyard {

bool Renderer::ownsMaterial() const {
    return sharedMaterial && sharedMaterial->owner_.lock() == anchor();
}

const AssetRef<Material>& Renderer::material() {
    if (!ownsMaterial()) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        sharedMaterial->owner_ = anchor();
    }
    return sharedMaterial;
}

void Renderer::OnCreate() {
    // An own copy of another renderer arrives here only by instantiation: copy it
    // again, or the original's later changes would show on this object too.
    if (sharedMaterial && !sharedMaterial->owner_.expired() && !ownsMaterial()) {
        material();
    }
}

}  // namespace stackyard
