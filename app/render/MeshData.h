#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMesh.h"

namespace stackyard::app {

// A triangle mesh on the CPU: positions and normals, indexed. Every triangle is
// wound so that cross(b - a, c - a) points along its outward normal.
struct MeshData {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    float bottom = 0.0f;  // lowest y: a blend-shape fill grows up from here
    float top = 0.0f;
};

// The primitives at their usual sizes: a unit cube, a sphere 1 across, a
// cylinder and a capsule 2 tall and 1 across, a 10 x 10 plane facing up, and a
// unit quad in the xy plane facing -z (toward a camera that looks along +z).
MeshData BuildPrimitiveMesh(PrimitiveMesh kind);

}  // namespace stackyard::app
