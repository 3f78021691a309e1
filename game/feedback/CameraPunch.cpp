/*
 * Briefly narrows the field of view of the camera on its own object. Punch records the current
 * field of view and restarts the clock, OnFrame derives the zoom from the elapsed time, and End
 * puts the recorded value back when time runs out or the component is deactivated.
 */
#include "game/feedback/CameraPunch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void CameraPunch::Punch() {
    Camera* camera = FindComponent<Camera>();
    if (!camera) {
        return;
    }
    // A punch during a punch restarts the clock but keeps the first base, because the current
    // field of view is already narrowed.
    if (!punching_) {
        baseFieldOfView_ = camera->fieldOfView;
    }
    punching_ = true;
    age_ = 0.0f;
}

void CameraPunch::End() {
    if (Camera* camera = FindComponent<Camera>(); camera && punching_) {
        camera->fieldOfView = baseFieldOfView_;
    }
    punching_ = false;
}

void CameraPunch::OnDeactivate() {
    End();
}

void CameraPunch::OnFrame() {
    if (!punching_) {
        return;
    }
    age_ += static_cast<float>(engine().time.frameTime);
    const float length = std::max(seconds, 0.05f);
    Camera* camera = FindComponent<Camera>();
    if (!camera || age_ >= length) {
        End();
        return;
    }
    // In fast (the first fifth), out slowly.
    const float t = age_ / length;
    const float in = 0.2f;
    // With 7 degrees over 0.45 s the peak comes at 0.09 s; at t = 0.6 the shape is 0.25, a zoom of
    // 1.75 degrees.
    const float shape = t < in ? std::sin(glm::half_pi<float>() * t / in)
                               : std::pow(1.0f - (t - in) / (1.0f - in), 2.0f);
    camera->fieldOfView = baseFieldOfView_ - zoomDegrees * shape;
}

}  // namespace stackyard
