#pragma once

#include <glm/glm.hpp>

namespace stackyard {

// Implemented by a component that moves its object itself (a character body):
// an animator on the same object then hands it the root motion's horizontal
// velocity each update instead of moving the transform. Inherit it alongside
// Component; the animator finds it with FindComponent.
class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    // `velocity` is world units per second in the xz plane (zero when the state
    // has no root motion, so a body stops when its character does).
    virtual void ReceiveRootMotion(const glm::vec3& velocity, double frameTime) = 0;
};

}  // namespace stackyard
