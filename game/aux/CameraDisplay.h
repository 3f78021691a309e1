#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Moves the camera (or its rig) to one of four authored stations: it becomes
// the station's child and glides into its place and orientation.
class CameraDisplay : public Component {
    STACKYARD_COMPONENT(CameraDisplay)
public:
    Ref<SceneObject> runnerCamPos;
    Ref<SceneObject> mazeCamPos;
    Ref<SceneObject> platformerCamPos;
    Ref<SceneObject> fpsCamPos;
    float cameraTransitionDelay = 0.0f;

    void GoToRunnerCamPos();
    void GoToMazePos();
    void GoToPlatformerCamPos();
    void GoToFpsCamPos();

    static void Describe(Describer<CameraDisplay>& d) {
        d.Field("runnerCamPos", &CameraDisplay::runnerCamPos)
            .Field("mazeCamPos", &CameraDisplay::mazeCamPos)
            .Field("platformerCamPos", &CameraDisplay::platformerCamPos)
            .Field("fpsCamPos", &CameraDisplay::fpsCamPos)
            .Field("cameraTransitionDelay", &CameraDisplay::cameraTransitionDelay)
            .Operation("GoToRunnerCamPos", &CameraDisplay::GoToRunnerCamPos)
            .Operation("GoToMazePos", &CameraDisplay::GoToMazePos)
            .Operation("GoToPlatformerCamPos", &CameraDisplay::GoToPlatformerCamPos)
            .Operation("GoToFpsCamPos", &CameraDisplay::GoToFpsCamPos);
    }

private:
    // `toStationWorld`: tween the world position to where the station is now,
    // rather than the local position to zero.
    void MoveTo(const Ref<SceneObject>& station, bool toStationWorld);
};

}  // namespace stackyard
