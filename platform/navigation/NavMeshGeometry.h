#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace stackyard {

class SceneObject;

// What a navigation mesh is cut from: upright boxes (floors, walls, most
// obstacles: turned about y at most), filled in whole, and the faces of tilted
// ones (ramps) as triangles, each with its area: walkable (flat enough to
// stand on) or blocking (steep faces and obstacles).
struct NavMeshGeometry {
    struct Block {
        glm::vec2 center;  // x, z
        glm::vec2 axisU;   // unit, across the ground
        glm::vec2 axisV;
        glm::vec2 half;  // along axisU, axisV
        float bottom = 0.0f;
        float top = 0.0f;
        bool walkable = false;  // its top
        glm::vec3 low;          // bounds
        glm::vec3 high;
    };
    std::vector<Block> blocks;
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three vertex indices each
    std::vector<unsigned char> areas;
    int walkableParts = 0;

    // Collects the static geometry under `root`: every active, enabled, solid
    // collider whose object has no body on it or above it. Colliders under an
    // active NavBlocker block and are never walked on. Each collider counts
    // as its shape's box (spheres and capsules by their bounding box).
    static NavMeshGeometry Collect(const SceneObject& root, float maxSlopeDegrees);
};

}  // namespace stackyard
