/*
 * Turns a drag into steps of sideways offset: a press sets the starting point, and each held frame
 * adds its own movement, scaled by sensivity, to the follower's offset. The offset is kept in the
 * follower, so releasing the pointer leaves the character where it is.
 */
#include "game/aux/SplinePlayerController.h"

#include <algorithm>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"  // SplineFollower's field description needs it whole

namespace stackyard {

void SplinePlayerController::CheckAuthored(AuthoredCheck& check) const {
    if (!FindComponent<SplineFollower>()) {
        check.Error("needs a SplineFollower on its object to steer");
    }
}

void SplinePlayerController::OnFrame() {
    const Input& input = engine().input;
    if (input.PointerDown()) {
        // Without this, a new drag would be measured from where the last one ended and the
        // character would jump.
        firstMousePosition = input.PointerPosition();
    }
    if (input.PointerHeld()) {
        deltaMousePosition = input.PointerPosition() - firstMousePosition;
        movementVector = deltaMousePosition * sensivity;
        lastMousePosition = input.PointerPosition();
        if (SplineFollower* follower = FindComponent<SplineFollower>()) {
            // At sensivity 0.01, moving 30 in one frame adds 0.3; from 4.9 that stops at 5.
            const float sideways = std::clamp(movementVector.x + follower->motionOffset.x,
                                              -kMostSideways, kMostSideways);
            follower->SetMotionOffset({sideways, 0.0f});
        }
        // Each frame measures only the movement since the last one.
        firstMousePosition = lastMousePosition;
    }
    if (input.PointerUp()) {
        lastMousePosition = input.PointerPosition();
    }
}

}  // namespace stackyard
