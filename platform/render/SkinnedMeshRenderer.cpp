/*
 * Stores blend shape weights by index and resolves the authored mesh name. The weight list grows
 * on demand, so reading an index that was never set gives 0, the same value that growth fills in.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) {
        return;
    }
    // Setting index 3 on an empty list grows it to four entries, with 0 to 2 at zero.
    if (static_cast<size_t>(index) >= blendShapeWeights.size()) {
        blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    blendShapeWeights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= blendShapeWeights.size()) {
        return 0.0f;
    }
    return blendShapeWeights[static_cast<size_t>(index)];
}

PrimitiveMesh SkinnedMeshRenderer::meshKind() const {
    // An unknown name falls back to a cylinder here, not to ShapeRenderer's cube.
    return ParsePrimitiveMesh(mesh).value_or(PrimitiveMesh::Cylinder);
}

void SkinnedMeshRenderer::CheckAuthored(AuthoredCheck& check) const {
    if (!ParsePrimitiveMesh(mesh)) {
        check.Error("mesh: unknown primitive \"" + mesh +
                    "\" (expected Cube, Sphere, Cylinder, Capsule, Plane or Quad)");
    }
}

}  // namespace stackyard
