#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Base of everything drawn with a material (meshes, skinned meshes, lines).
//
// `assetMaterial` is what the renderer draws with. Reading or changing it
// touches the asset itself, so every renderer using that asset sees the change
// (a gate's model materials). `material()` is this renderer's own copy: the
// first call copies the shared material and draws with the copy from then on,
// so recolouring one prop never recolours its siblings. Assigning a material
// (SetMaterial or the field) makes the renderer share it again until the next
// change through material().
class Renderer : public Component {
public:
    static constexpr std::string_view kTypeName = "Renderer";

    AssetRef<Material> assetMaterial;
    bool visible = true;  // drawn at all (besides the object being active)
    // Casts a shadow in the sun's light. Flat things on the ground (the ground
    // itself, paths, pads) turn it off: they have nothing under them to darken.
    bool castsShadows = true;

    // This renderer's own material, copied from assetMaterial on first use (a
    // white material when there is none).
    const AssetRef<Material>& material();
    void SetMaterial(AssetRef<Material> material) { assetMaterial = std::move(material); }
    // True once assetMaterial is this renderer's own copy.
    bool ownsMaterial() const;
    // The colour drawn: the material's, white when there is none.
    Color color() const { return assetMaterial ? assetMaterial->color : Color::White(); }

    // A copy received from another renderer (instantiating an object whose
    // renderer owned its material) becomes this renderer's own at creation, so
    // later changes to the original stay with the original.
    void OnCreate() override;

    // The fields every renderer shares, for the derived classes' Describe.
    template <class C>
    static void DescribeRenderer(Describer<C>& d) {
        d.template Field<AssetRef<Material>>("material", &Renderer::assetMaterial)
            .template Field<bool>("visible", &Renderer::visible)
            .template Field<bool>("castsShadows", &Renderer::castsShadows);
    }
};

}  // namespace stackyard
