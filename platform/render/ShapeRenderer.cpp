/*
 * Resolves the authored mesh name to a primitive at each call instead of caching it, so a changed
 * `mesh` shows at the next read.
 */
#include "platform/render/ShapeRenderer.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

PrimitiveMesh ShapeRenderer::meshKind() const {
    return ParsePrimitiveMesh(mesh).value_or(PrimitiveMesh::Cube);
}

void ShapeRenderer::CheckAuthored(AuthoredCheck& check) const {
    if (!ParsePrimitiveMesh(mesh)) {
        check.Error("mesh: unknown primitive \"" + mesh +
                    "\" (expected Cube, Sphere, Cylinder, Capsule, Plane or Quad)");
    }
}

}  // namespace stackyard
