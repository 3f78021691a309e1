#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

class Camera;

// A short zoom on the camera for a big moment (a house finished): the view
// narrows by up to `zoomDegrees` and opens back to the authored field of view
// within `seconds`.
class CameraPunch : public Component {
    STACKYARD_COMPONENT(CameraPunch)
public:
    float zoomDegrees = 7.0f;
    float seconds = 0.45f;

    void Punch();
    bool punching() const { return punching_; }

    void OnFrame() override;
    void OnDeactivate() override;

    static void Describe(Describer<CameraPunch>& d) {
        d.Field("zoomDegrees", &CameraPunch::zoomDegrees)
            .Field("seconds", &CameraPunch::seconds)
            .Operation("Punch", &CameraPunch::Punch);
    }

private:
    void End();

    float baseFieldOfView_ = 0.0f;
    float age_ = 0.0f;
    bool punching_ = false;
};

}  // namespace stackyard
