#include "platform/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <Recast.h>
#include <glm/glm.hpp>
#include <glm/gtx/component_wise.hpp>

#include "platform/navigation/NavBlocker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {

// Local y stays world up and local x and z stay level and square to each
// other: the box stands upright, turned about y at most.
bool Upright(const glm::mat4& toWorld) {
    const glm::vec3 x(toWorld[0]);
    const glm::vec3 y(toWorld[1]);
    const glm::vec3 z(toWorld[2]);
    const float tiny = 1e-5f * glm::compMax(glm::abs(x) + glm::abs(y) + glm::abs(z));
    return std::abs(y.x) <= tiny && std::abs(y.z) <= tiny && std::abs(y.y) > tiny &&
           std::abs(x.y) <= tiny && std::abs(z.y) <= tiny &&
           std::abs(x.x * z.x + x.z * z.z) <= tiny * (glm::length(x) + glm::length(z));
}

bool UnderObstacle(const SceneObject& object) {
    for (const SceneObject* node = &object; node; node = node->parent()) {
        for (const auto* obstacle : node->FindComponents<NavBlocker>()) {
            if (obstacle->receivesCalls()) {
                return true;
            }
        }
    }
    return false;
}

// The six faces of a box by corner index, wound to face outwards; corner i is
// on the high side of x, y, z where bit 0, 1, 2 of i is set.
constexpr std::array<std::array<int, 4>, 6> kFaces{{
    {4, 6, 2, 0},  // -x
    {3, 7, 5, 1},  // +x
    {1, 5, 4, 0},  // -y
    {6, 7, 3, 2},  // +y
    {2, 3, 1, 0},  // -z
    {5, 7, 6, 4},  // +z
}};

void AddBox(NavMeshGeometry& geometry, const Collider& collider, bool blocking,
            float walkableNormalY) {
    const ColliderShape shape = collider.shape();
    const glm::vec3 half = shape.HalfExtents();
    const glm::mat4 toWorld = collider.transform().localToWorld();
    if (Upright(toWorld)) {
        NavMeshGeometry::Block block;
        const glm::vec3 middle(toWorld * glm::vec4(shape.center, 1.0f));
        const glm::vec2 u(toWorld[0].x, toWorld[0].z);
        const glm::vec2 v(toWorld[2].x, toWorld[2].z);
        const float rise = half.y * std::abs(toWorld[1].y);
        block.center = {middle.x, middle.z};
        block.half = {half.x * glm::length(u), half.z * glm::length(v)};
        block.axisU = glm::length(u) > 0.0f ? glm::normalize(u) : glm::vec2(1, 0);
        block.axisV = glm::length(v) > 0.0f ? glm::normalize(v) : glm::vec2(0, 1);
        block.bottom = middle.y - rise;
        block.top = middle.y + rise;
        block.walkable = !blocking;
        const glm::vec2 reach =
            glm::abs(block.axisU) * block.half.x + glm::abs(block.axisV) * block.half.y;
        block.low = {block.center.x - reach.x, block.bottom, block.center.y - reach.y};
        block.high = {block.center.x + reach.x, block.top, block.center.y + reach.y};
        geometry.blocks.push_back(block);
        geometry.walkableParts += blocking ? 0 : 1;
        return;
    }
    std::array<glm::vec3, 8> corners;
    glm::vec3 middle(0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        corners[i] = glm::vec3(toWorld * glm::vec4(shape.center + sign * half, 1.0f));
        middle += corners[i] / 8.0f;
    }
    const int base = static_cast<int>(geometry.vertices.size() / 3);
    for (const glm::vec3& corner : corners) {
        geometry.vertices.insert(geometry.vertices.end(), {corner.x, corner.y, corner.z});
    }
    for (const auto& face : kFaces) {
        const glm::vec3 faceMiddle =
            (corners[face[0]] + corners[face[1]] + corners[face[2]] + corners[face[3]]) / 4.0f;
        const glm::vec3 outward = faceMiddle - middle;
        for (const auto& [i, j, k] : {std::array<int, 3>{face[0], face[1], face[2]},
                                      std::array<int, 3>{face[0], face[2], face[3]}}) {
            glm::vec3 normal = glm::cross(corners[j] - corners[i], corners[k] - corners[i]);
            int second = j;
            int third = k;
            // Recast reads a face's up side from its winding; a mirroring scale flips it.
            if (glm::dot(normal, outward) < 0.0f) {
                std::swap(second, third);
                normal = -normal;
            }
            const float length = glm::length(normal);
            const bool walkable = !blocking && length > 0.0f && normal.y / length > walkableNormalY;
            geometry.triangles.insert(geometry.triangles.end(),
                                      {base + i, base + second, base + third});
            geometry.areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
            geometry.walkableParts += walkable ? 1 : 0;
        }
    }
}

}  // namespace

NavMeshGeometry NavMeshGeometry::Collect(const SceneObject& root, float maxSlopeDegrees) {
    NavMeshGeometry geometry;
    const float walkableNormalY = std::cos(glm::radians(maxSlopeDegrees));
    for (const Collider* collider : root.FindAllInTree<Collider>()) {
        if (!collider->receivesCalls() || collider->isTrigger() ||
            collider->sceneObject().FindInAncestors<PhysicsBody>()) {
            continue;  // volumes, and things that move, are no ground
        }
        AddBox(geometry, *collider, UnderObstacle(collider->sceneObject()), walkableNormalY);
    }
    // Recast's span merging lets a walkable top win over a blocking one it
    // lands on: what blocks goes in last.
    std::stable_partition(geometry.blocks.begin(), geometry.blocks.end(),
                          [](const Block& block) { return block.walkable; });
    return geometry;
}

}  // namespace stackyard
