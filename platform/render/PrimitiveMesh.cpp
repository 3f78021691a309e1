/*
 * Maps mesh kinds to the words content uses for them and back. Both directions scan the same
 * table, so each pair is written once. Matching is exact, case included: "cube" finds nothing.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <utility>

namespace stackyard {

namespace {
constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 6> kMeshes{{
    {"Cube", PrimitiveMesh::Cube},
    {"Sphere", PrimitiveMesh::Sphere},
    {"Cylinder", PrimitiveMesh::Cylinder},
    {"Capsule", PrimitiveMesh::Capsule},
    {"Plane", PrimitiveMesh::Plane},
    {"Quad", PrimitiveMesh::Quad},
}};
}  // namespace

std::optional<PrimitiveMesh> ParsePrimitiveMesh(std::string_view name) {
    for (const auto& [meshName, mesh] : kMeshes) {
        if (meshName == name) {
            return mesh;
        }
    }
    return std::nullopt;
}

std::string_view PrimitiveMeshName(PrimitiveMesh mesh) {
    for (const auto& [meshName, kind] : kMeshes) {
        if (kind == mesh) {
            return meshName;
        }
    }
    // Reached only for a value outside the enum's six names, such as a cast integer.
    return "Cube";
}

}  // namespace stackyard
