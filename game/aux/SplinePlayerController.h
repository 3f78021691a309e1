#pragma once

#include "platform/animation/Animator.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Steers a character that runs along a spline: a horizontal drag moves it
// sideways off the path's centre line, at most 5 units either way. The run
// along the path is the spline follower's own.
class SplinePlayerController : public Component {
    STACKYARD_COMPONENT(SplinePlayerController)
public:
    static constexpr float kMostSideways = 5.0f;

    Ref<Animator> anmtr;
    float movementSpeed = 0.0f;
    float sensivity = 0.01f;

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SplinePlayerController>& d) {
        d.Field("anmtr", &SplinePlayerController::anmtr)
            .Field("movementSpeed", &SplinePlayerController::movementSpeed)
            .Field("sensivity", &SplinePlayerController::sensivity)
            .Field("firstMousePosition", &SplinePlayerController::firstMousePosition)
            .Field("lastMousePosition", &SplinePlayerController::lastMousePosition)
            .Field("deltaMousePosition", &SplinePlayerController::deltaMousePosition)
            .Field("movementVector", &SplinePlayerController::movementVector);
    }

private:
    // Bound in the description; nothing outside reads them.
    glm::vec2 firstMousePosition{0.0f};
    glm::vec2 lastMousePosition{0.0f};
    glm::vec2 deltaMousePosition{0.0f};
    glm::vec2 movementVector{0.0f};
};

}  // namespace stackyard
