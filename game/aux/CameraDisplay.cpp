/*
 * Glides its scene object to one of four stations on request and, each frame, widens the field of
 * view on screens narrower than fitAspect. The two jobs share no state.
 */
#include "game/aux/CameraDisplay.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/SameMath.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void CameraDisplay::GoToRunnerCamPos() {
    MoveTo(runnerCamPos, true);
}

void CameraDisplay::GoToMazePos() {
    MoveTo(mazeCamPos, false);
}

void CameraDisplay::GoToPlatformerCamPos() {
    MoveTo(platformerCamPos, false);
}

void CameraDisplay::GoToFpsCamPos() {
    MoveTo(fpsCamPos, false);
}

void CameraDisplay::MoveTo(const Ref<SceneObject>& station, bool toStationWorld) {
    SceneObject* place = station.Get();
    if (!place) {
        return;
    }
    SceneObject& camera = sceneObject();
    // Parenting comes first, because the zero local position and rotation tweened to below mean
    // the station's own place only once the object is its child.
    camera.SetParent(place, true);
    SceneTweens& tweens = engine().tweens;
    if (toStationWorld) {
        tweens.Position(camera, place->transform.position(), cameraTransitionDelay);
    } else {
        tweens.LocalPosition(camera, glm::vec3(0.0f), cameraTransitionDelay);
    }
    tweens.LocalRotation(camera, glm::vec3(0.0f), cameraTransitionDelay);
}

void CameraDisplay::OnFrame() {
    FitToScreen();
}

void CameraDisplay::FitToScreen() {
    Camera* camera = FindComponent<Camera>();
    const glm::vec2 screen = engine().input.ScreenSize();
    // A rig without a Camera stops here and still moves between stations.
    if (!camera || !(fitAspect > 0.0f) || !(screen.x > 0.0f && screen.y > 0.0f)) {
        return;
    }
    const float opened = std::max(fitAspect / (screen.x / screen.y), 1.0f);
    if (opened == opened_) {
        return;  // the same shape as last frame: the view is left alone, to the bit
    }
    // Dividing by opened_ undoes the previous fit. With fitAspect 1.5 on a 750 by 1000 screen,
    // opened is 2 and 60 degrees becomes about 98.
    const float half = SameTan(glm::radians(camera->fieldOfView) * 0.5f) / opened_ * opened;
    camera->fieldOfView = glm::degrees(2.0f * SameAtan(half));
    opened_ = opened;
}

void CameraDisplay::CheckAuthored(AuthoredCheck& check) const {
    // Written as a negation so that NaN is reported too.
    if (!(fitAspect >= 0.0f)) {
        check.Error("fitAspect: expected a width-to-height ratio, or 0 for no fit");
    }
}

}  // namespace stackyard
