#include "game/aux/CameraDisplay.h"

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
    camera.SetParent(place, true);
    SceneTweens& tweens = engine().tweens;
    if (toStationWorld) {
        tweens.Position(camera, place->transform.position(), cameraTransitionDelay);
    } else {
        tweens.LocalPosition(camera, glm::vec3(0.0f), cameraTransitionDelay);
    }
    tweens.LocalRotation(camera, glm::vec3(0.0f), cameraTransitionDelay);
}

}  // namespace stackyard
