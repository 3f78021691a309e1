#pragma once

#include <optional>
#include <string_view>

namespace stackyard {

// The meshes the renderer can draw without a mesh file. Content names them by
// these words: "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad".
enum class PrimitiveMesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

std::optional<PrimitiveMesh> ParsePrimitiveMesh(std::string_view name);
std::string_view PrimitiveMeshName(PrimitiveMesh mesh);

}  // namespace stackyard
