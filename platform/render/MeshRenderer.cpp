/*
 * Resolves the authored mesh name through one parser for drawing and for checking, so both agree
 * on which names are known.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

PrimitiveMesh MeshRenderer::meshKind() const {
    return ParsePrimitiveMesh(mesh).value_or(PrimitiveMesh::Cube);
}

void MeshRenderer::CheckAuthored(AuthoredCheck& check) const {
    if (!ParsePrimitiveMesh(mesh)) {
        check.Error("mesh: unknown primitive \"" + mesh +
                    "\" (expected Cube, Sphere, Cylinder, Capsule, Plane or Quad)");
    }
}

}  // namespace stackyard
