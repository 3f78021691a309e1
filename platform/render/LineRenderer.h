#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace stackyard {

// A polyline through `points`, drawn `width` wide in the material's colour.
// Points are world positions unless `useWorldSpace` is false, in which case they
// are in the object's local space.
class LineRenderer : public Renderer {
    STACKYARD_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> points;
    float width = 0.1f;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points.size()); }
    // Keeps the first `count` points (new ones at the origin); negative means 0.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& point);  // ignored out of range
    void SetPositions(const std::vector<glm::vec3>& newPoints) { points = newPoints; }
    // The points in world space, whatever `useWorldSpace` says.
    std::vector<glm::vec3> WorldPoints() const;

    static void Describe(Describer<LineRenderer>& d) {
        DescribeRenderer(d);
        d.Field("points", &LineRenderer::points)
            .Field("width", &LineRenderer::width)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace);
    }
};

}  // namespace stackyard
