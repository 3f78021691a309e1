#pragma once

#include <string>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Renderer.h"

namespace stackyard {

// Draws one primitive mesh at its object's world transform.
class ShapeRenderer : public Renderer {
    STACKYARD_COMPONENT(ShapeRenderer)
public:
    std::string mesh = "Cube";  // a PrimitiveMesh name

    // The mesh drawn; an unknown name (reported by CheckAuthored) draws a cube.
    PrimitiveMesh meshKind() const;

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<ShapeRenderer>& d) {
        DescribeRenderer(d);
        d.Field("mesh", &ShapeRenderer::mesh);
    }
};

}  // namespace stackyard
