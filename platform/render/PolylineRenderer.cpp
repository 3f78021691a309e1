/*
 * Holds a line's points and hands them out in world space, converting them on each call unless
 * they are stored that way.
 */
#include "platform/render/PolylineRenderer.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace stackyard {

void PolylineRenderer::SetPointCount(int count) {
    // Clamping comes before the cast, since -1 as a size_t would ask for a huge list.
    points.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void PolylineRenderer::SetPoint(int index, const glm::vec3& point) {
    if (index >= 0 && static_cast<size_t>(index) < points.size()) {
        points[static_cast<size_t>(index)] = point;
    }
}

std::vector<glm::vec3> PolylineRenderer::WorldPoints() const {
    if (inWorldSpace) {
        return points;
    }
    std::vector<glm::vec3> world;
    world.reserve(points.size());
    const glm::mat4 toWorld = transform().localToWorld();
    for (const glm::vec3& point : points) {
        // The w of 1 makes the object's translation apply.
        world.push_back(glm::vec3(toWorld * glm::vec4(point, 1.0f)));
    }
    return world;
}

}  // namespace stackyard
