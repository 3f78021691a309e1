#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// A camera that trails its target: it stays `distance` behind the target's
// heading and `height` above it, turning and rising toward the wanted place
// with the given dampings (per second; higher is snappier), and looks at the
// point `lookAhead` in front of the target along that heading (so more of
// the way ahead is in view). Nothing to do without a target.
class SmoothFollow : public Component {
    STACKYARD_COMPONENT(SmoothFollow)
public:
    Ref<SceneObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float lookAhead = 0.0f;

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SmoothFollow>& d) {
        d.Field("target", &SmoothFollow::target)
            .Field("distance", &SmoothFollow::distance)
            .Field("height", &SmoothFollow::height)
            .Field("heightDamping", &SmoothFollow::heightDamping)
            .Field("rotationDamping", &SmoothFollow::rotationDamping)
            .Field("lookAhead", &SmoothFollow::lookAhead);
    }
};

// The angle `t` of the way from `from` to `to` degrees, turning the short way
// round (t clamped to 0..1).
float LerpDegrees(float from, float to, float t);

}  // namespace stackyard
