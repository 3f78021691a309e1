/*
 * Stores blend shape weights in a list that grows on writing and reads as 0 past its end, and
 * turns the authored mesh name into a primitive.
 */
#include "platform/render/MorphRenderer.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

void MorphRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) {
        return;
    }
    // Setting index 3 on an empty list makes four entries, the first three 0.
    if (static_cast<size_t>(index) >= morphWeights.size()) {
        morphWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    morphWeights[static_cast<size_t>(index)] = weight;
}

float MorphRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= morphWeights.size()) {
        return 0.0f;
    }
    return morphWeights[static_cast<size_t>(index)];
}

PrimitiveMesh MorphRenderer::meshKind() const {
    // An unknown name still gives a usable mesh; CheckAuthored reports it.
    return ParsePrimitiveMesh(mesh).value_or(PrimitiveMesh::Cylinder);
}

void MorphRenderer::CheckAuthored(AuthoredCheck& check) const {
    if (!ParsePrimitiveMesh(mesh)) {
        check.Error("mesh: unknown primitive \"" + mesh +
                    "\" (expected Cube, Sphere, Cylinder, Capsule, Plane or Quad)");
    }
}

}  // namespace stackyard
