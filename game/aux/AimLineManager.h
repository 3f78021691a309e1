#pragma once

#include <vector>

#include "platform/physics/DynamicBody.h"
#include "platform/render/PolylineRenderer.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Draws an arc from a start point to an end point: a quadratic curve whose
// control point sits midway between them at an authored height, shown by a
// line renderer and by sphere markers on its first points.
class AimLineManager : public Component {
    STACKYARD_COMPONENT(AimLineManager)
public:
    Ref<SceneObject> startPoint;
    Ref<SceneObject> peakPoint;
    Ref<SceneObject> endPoint;
    Ref<PolylineRenderer> _lineRenderer;
    // The most vertices (and markers) an arc may have (content/README.md, "Limits").
    static constexpr float kMaxVertexCount = 1000.0f;
    float vertexCount = 0.0f;
    float point2YPosition = 0.0f;
    std::vector<glm::vec3> pointList;
    Ref<SceneObject> spherePrefab;
    std::vector<Ref<SceneObject>> sphereList;

    void OnCreate() override;
    void OnFirstFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    void SetLine();
    void HideLine();
    void ResetEndPoint();

    static void Describe(Describer<AimLineManager>& d);

private:
    // Bound in the description; nothing outside reads them.
    Ref<SceneObject> target;
    float gravity = 0.0f;
    float flightTime = 0.0f;
    float height = 0.0f;
    glm::vec3 initialVelocity{0.0f};
    Ref<DynamicBody> _rigidBody;
};

}  // namespace stackyard
