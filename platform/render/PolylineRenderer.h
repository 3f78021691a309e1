#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace stackyard {

// A polyline through `points`, drawn `width` wide in the material's colour.
// Points are world positions unless `inWorldSpace` is false, in which case they
// are in the object's local space.
class PolylineRenderer : public Renderer {
    STACKYARD_COMPONENT(PolylineRenderer)
public:
    std::vector<glm::vec3> points;
    float width = 0.1f;
    bool inWorldSpace = true;

    int positionCount() const { return static_cast<int>(points.size()); }
    // Keeps the first `count` points (new ones at the origin); negative means 0.
    void SetPointCount(int count);
    void SetPoint(int index, const glm::vec3& point);  // ignored out of range
    void SetPositions(const std::vector<glm::vec3>& newPoints) { points = newPoints; }
    // The points in world space, whatever `inWorldSpace` says.
    std::vector<glm::vec3> WorldPoints() const;

    static void Describe(Describer<PolylineRenderer>& d) {
        DescribeRenderer(d);
        d.Field("points", &PolylineRenderer::points)
            .Field("width", &PolylineRenderer::width)
            .Field("inWorldSpace", &PolylineRenderer::inWorldSpace);
    }
};

}  // namespace stackyard
