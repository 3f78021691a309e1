#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/spline/SplinePath.h"  // the path field's description names its type

namespace stackyard {

// Moves its object along a path, `speed` world units a second, every frame
// while `follow` is set: from `distance` on, stopping at an open path's end
// unless `loop` starts it over. `motionOffset` shifts it off the path's centre
// line: x to the right of the way it goes, y up. With `faceForward` it turns
// to face along the path.
class SplineFollower : public Component {
    STACKYARD_COMPONENT(SplineFollower)
public:
    Ref<SplinePath> path;
    float speed = 5.0f;
    float distance = 0.0f;
    bool follow = true;
    bool loop = false;
    bool faceForward = true;
    glm::vec2 motionOffset{0.0f};

    void SetMotionOffset(const glm::vec2& offset) { motionOffset = offset; }
    // At the end of an open path (or at its start, going back).
    bool atEnd() const;
    // Puts the object where `distance` and `motionOffset` say, now.
    void Place();

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Describe(Describer<SplineFollower>& d) {
        d.Field("path", &SplineFollower::path)
            .Field("speed", &SplineFollower::speed)
            .Field("distance", &SplineFollower::distance)
            .Field("follow", &SplineFollower::follow)
            .Field("loop", &SplineFollower::loop)
            .Field("faceForward", &SplineFollower::faceForward)
            .Field("motionOffset", &SplineFollower::motionOffset);
    }
};

}  // namespace stackyard
