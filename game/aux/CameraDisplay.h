#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Moves the camera (or its rig) to one of four authored stations: it becomes
// the station's child and glides into its place and orientation.
//
// On a camera it also fits the view to the screen's shape: on a screen
// narrower than `fitAspect` (width over height) the view opens up until it
// takes in as much from side to side as it does at that shape, so a tall
// phone sees the whole width of the yard; at that shape and wider it is left
// as authored. 0 turns the fit off.
class CameraDisplay : public Component {
    STACKYARD_COMPONENT(CameraDisplay)
public:
    Ref<SceneObject> runnerCamPos;
    Ref<SceneObject> mazeCamPos;
    Ref<SceneObject> platformerCamPos;
    Ref<SceneObject> fpsCamPos;
    float cameraTransitionDelay = 0.0f;
    float fitAspect = 0.0f;

    void GoToRunnerCamPos();
    void GoToMazePos();
    void GoToPlatformerCamPos();
    void GoToFpsCamPos();

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<CameraDisplay>& d) {
        d.Field("runnerCamPos", &CameraDisplay::runnerCamPos)
            .Field("mazeCamPos", &CameraDisplay::mazeCamPos)
            .Field("platformerCamPos", &CameraDisplay::platformerCamPos)
            .Field("fpsCamPos", &CameraDisplay::fpsCamPos)
            .Field("cameraTransitionDelay", &CameraDisplay::cameraTransitionDelay)
            .Field("fitAspect", &CameraDisplay::fitAspect)
            .Operation("GoToRunnerCamPos", &CameraDisplay::GoToRunnerCamPos)
            .Operation("GoToMazePos", &CameraDisplay::GoToMazePos)
            .Operation("GoToPlatformerCamPos", &CameraDisplay::GoToPlatformerCamPos)
            .Operation("GoToFpsCamPos", &CameraDisplay::GoToFpsCamPos);
    }

private:
    // `toStationWorld`: tween the world position to where the station is now,
    // rather than the local position to zero.
    void MoveTo(const Ref<SceneObject>& station, bool toStationWorld);
    void FitToScreen();

    // How far the view's height was opened for the screen (as a ratio of the
    // tangents of its half-angles): a new screen shape undoes it before
    // applying its own, so a zoom another component makes on the view stays.
    float opened_ = 1.0f;
};

}  // namespace stackyard
