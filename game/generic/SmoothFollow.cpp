/*
 * Keeps an object behind its target, easing its yaw and height toward the wanted ones and facing
 * it to a point along the heading. OnFrame works in world space, using the parent placement that
 * ReadParent keeps, and converts back to local values when writing. The position has to be set
 * before LookAt, which aims from it.
 */
#include "game/generic/SmoothFollow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/generic/Heading.h"
#include "game/generic/PlacementStamp.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

// Turns the short way round: from 350 to 10 the difference of -340 becomes 20, so t = 0.5 gives
// 360. The result is not wrapped into [0, 360).
float LerpDegrees(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

const SmoothFollow::ParentPlacement& SmoothFollow::ReadParent(const Transform& self) {
    const Transform* parent = self.parent();
    // A new parent could lie at the address of a destroyed one, so the owning object is compared
    // too.
    const bool same =
        parent == parent_.parent &&
        (!parent || parent->sceneObject().anchor().get() == parent_.parentObject.Target());
    if (!same || (parent && NewestStampUpChain(*parent) > parent_.stamp)) {
        parent_.parent = parent;
        parent_.parentObject = parent ? &parent->sceneObject() : nullptr;
        parent_.stamp = Transform::lastStamp();
        // Without a parent the matrices and rotations keep their old values, so callers must test
        // parent before using them.
        if (parent) {
            parent_.world = parent->localToWorld();
            parent_.toLocal = parent->worldToLocal();
            parent_.rotation = parent->rotation();
            parent_.toLocalRotation = glm::inverse(parent_.rotation);
        }
    }
    return parent_;
}

namespace {

glm::vec3 WorldPosition(const Transform& self, const glm::mat4* parentWorld) {
    return parentWorld ? glm::vec3(*parentWorld * glm::vec4(self.localPosition(), 1.0f))
                       : self.localPosition();
}

}  // namespace

// Transform::LookAt, with the parent's placement as read.
void SmoothFollow::LookAt(Transform& self, const ParentPlacement& up,
                          const glm::vec3& point) const {
    glm::vec3 direction = point - WorldPosition(self, up.parent ? &up.world : nullptr);
    // Closer than a millionth of a unit there is no usable direction to normalise, so the rotation
    // is kept.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    direction = glm::normalize(direction);
    glm::vec3 worldUp(0, 1, 0);
    // Within about 0.8 degrees of vertical, the up axis is nearly parallel to the view and cannot
    // fix the roll; another axis stands in.
    if (std::abs(glm::dot(direction, glm::normalize(worldUp))) > 0.9999f) {
        worldUp = glm::vec3(0, 0, 1);
    }
    const glm::quat facing = glm::quatLookAtLH(direction, worldUp);
    self.SetLocalRotation(up.parent ? up.toLocalRotation * facing : facing);
}

void SmoothFollow::OnFrame() {
    const SceneObject* followed = target.Get();
    if (!followed) {
        return;
    }
    const float dt = static_cast<float>(engine().time.frameTime);
    const glm::vec3 goal = followed->transform.position();
    const float wantedHeight = goal.y + height;

    Transform& self = transform();
    const ParentPlacement& up = ReadParent(self);
    const glm::mat4* parentWorld = up.parent ? &up.world : nullptr;
    const float ownAngle = ownYaw_.Of(up.parent ? glm::normalize(up.rotation * self.localRotation())
                                                : self.localRotation());
    const float turn = rotationDamping * dt;
    // Without a turn (no rotation damping, or a paused frame) the angle stays
    // as it is, whatever the target's heading: an angle plus a zero step is
    // that angle to the bit (but for a -0, which may come back +0), so the
    // target's heading is not read.
    const bool stays = std::clamp(turn, 0.0f, 1.0f) == 0.0f && !std::signbit(ownAngle);
    const float angle =
        stays ? ownAngle
              : LerpDegrees(ownAngle, targetYaw_.Of(followed->transform.rotation()), turn);
    const float currentHeight = WorldPosition(self, parentWorld).y;
    // From height 2 toward 4, damping 2 and a frame of 0.1 s give a share of 0.2 and a height of
    // 2.4. The clamp stops a long frame from overshooting.
    const float newHeight =
        currentHeight + (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    // Behind the target along the damped heading (yaw only).
    if (!hasHeading_ || std::memcmp(&angle, &headingAngle_, sizeof angle) != 0) {
        heading_ = QuatFromEuler({0.0f, angle, 0.0f}) * glm::vec3(0, 0, 1);
        headingAngle_ = angle;
        hasHeading_ = true;
    }
    // At angle 0 the heading is +z, so a goal at z 5 and a distance of 10 put the object at z -5.
    glm::vec3 place = goal - heading_ * distance;
    place.y = newHeight;
    self.SetLocalPosition(up.parent ? glm::vec3(up.toLocal * glm::vec4(place, 1.0f)) : place);
    LookAt(self, up, goal + heading_ * lookAhead);
}

}  // namespace stackyard
