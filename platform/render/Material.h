#pragma once

#include <memory>
#include <string>

#include "platform/scene/AssetType.h"
#include "platform/scene/Color.h"

namespace stackyard {

class Renderer;

// Surface look of a mesh or line: a colour for now. Materials are shared assets:
// changing one directly changes every renderer that draws with it. Renderers
// make their own copy on the first change made through them (Renderer::material).
class Material : public Asset {
    STACKYARD_ASSET(Material)
public:
    Color color;

    // A copy of this material (same look), named after it, belonging to nobody.
    std::shared_ptr<Material> Clone() const;

    static void Describe(Describer<Material>& d) { d.Field("color", &Material::color); }

private:
    friend class Renderer;
    // The renderer whose own copy this is (none for authored assets), so a copy
    // that another renderer received by instantiation is recognised as foreign.
    std::weak_ptr<Anchor> owner_;
};

}  // namespace stackyard
