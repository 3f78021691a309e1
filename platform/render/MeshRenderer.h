#pragma once

#include <string>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Renderer.h"

namespace stackyard {

// Draws one primitive mesh at its object's world transform.
class MeshRenderer : public Renderer {
    STACKYARD_COMPONENT(MeshRenderer)
public:
    std::string mesh = "Cube";  // a PrimitiveMesh name

    // The mesh drawn; an unknown name (reported by CheckAuthored) draws a cube.
    PrimitiveMesh meshKind() const;

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<MeshRenderer>& d) {
        DescribeRenderer(d);
        d.Field("mesh", &MeshRenderer::mesh);
    }
};

}  // namespace stackyard
