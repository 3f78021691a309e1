#pragma once

#include <string>
#include <vector>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Renderer.h"

namespace stackyard {

// A mesh with blend shapes: each weight, conventionally 0 to 100, morphs the
// mesh toward one shape (the paint tank's fill shows 0 empty to 100 full).
// Weights are stored as given, negative or above 100 included; the drawer
// decides how to show them.
class MorphRenderer : public Renderer {
    STACKYARD_COMPONENT(MorphRenderer)
public:
    std::string mesh = "Cylinder";  // a PrimitiveMesh name
    std::vector<float> morphWeights;

    // Growing the list as needed; a negative index is ignored.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for a shape that was never set.
    float GetBlendShapeWeight(int index) const;
    PrimitiveMesh meshKind() const;

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<MorphRenderer>& d) {
        DescribeRenderer(d);
        d.Field("mesh", &MorphRenderer::mesh).Field("morphWeights", &MorphRenderer::morphWeights);
    }
};

}  // namespace stackyard
