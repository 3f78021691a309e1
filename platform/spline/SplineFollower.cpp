/*
 * Advances a distance along a path each frame and places the object there. The path does the curve
 * work, giving a position and a direction for the distance; this code only moves, wraps or clamps
 * the number and applies the sideways and upward offset. Without a path nothing moves.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/spline/SplinePath.h"

namespace stackyard {

bool SplineFollower::atEnd() const {
    const SplinePath* p = path.Get();
    if (!p || p->closed || loop) {
        return false;
    }
    return speed >= 0.0f ? distance >= p->length() : distance <= 0.0f;
}

void SplineFollower::Place() {
    const SplinePath* p = path.Get();
    if (!p) {
        return;
    }
    const glm::vec3 direction = p->DirectionAt(distance);
    const glm::vec3 up(0, 1, 0);
    // For a way along +z this gives +x; it shrinks to zero as the way nears vertical.
    glm::vec3 right = glm::cross(up, direction);
    const float size = glm::length(right);
    right = size > 1e-6f ? right / size : glm::vec3(1, 0, 0);  // straight up or down
    const glm::vec3 position =
        p->PositionAt(distance) + right * motionOffset.x + up * motionOffset.y;
    transform().SetPosition(position);
    if (faceForward) {
        transform().LookAt(position + direction);
    }
}

void SplineFollower::OnFirstFrame() {
    Place();
}

void SplineFollower::OnFrame() {
    const SplinePath* p = path.Get();
    if (!p) {
        return;
    }
    if (follow) {
        const float total = p->length();
        distance += speed * static_cast<float>(engine().time.frameTime);
        if (p->closed || loop) {
            // Starts over at the other end, keeping what it ran past the end.
            if (total > 0.0f) {
                // The remainder keeps its sign, so going back needs the shift: on a length of 10,
                // 12 becomes 2 and -1 becomes 9.
                distance = std::fmod(distance, total);
                distance += distance < 0.0f ? total : 0.0f;
            }
        } else {
            distance = std::clamp(distance, 0.0f, total);
        }
    }
    Place();
}

}  // namespace stackyard
