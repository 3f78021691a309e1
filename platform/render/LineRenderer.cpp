/*
 * Edits a polyline's points and gives them in world space for drawing.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace stackyard {

void LineRenderer::SetPositionCount(int count) {
    points.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
    // A negative index is ruled out before the cast, which would turn it into a huge number.
    if (index >= 0 && static_cast<size_t>(index) < points.size()) {
        points[static_cast<size_t>(index)] = point;
    }
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) {
        return points;
    }
    std::vector<glm::vec3> world;
    world.reserve(points.size());
    const glm::mat4 toWorld = transform().localToWorld();
    for (const glm::vec3& point : points) {
        // The w of 1 lets the object's translation move the point.
        world.push_back(glm::vec3(toWorld * glm::vec4(point, 1.0f)));
    }
    return world;
}

}  // namespace stackyard
