/*
 * Turns local placement into world values and back. Getters work lazily: each checks its stale
 * bit, asks the parent for the matching value, stores the result and clears the bit. World setters
 * convert into the parent's space and go through the local setters, which stamp the change and
 * mark this object and its descendants stale. A watched transform is put on its watch's list along
 * the way.
 */
#include "platform/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TransformWatch.h"

namespace stackyard {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Applied z first, then x, then y: R = Ry * Rx * Rz.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Snap values that round-trip to a hair below 360 back to 0.
    if (wrapped >= 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

const glm::mat4& Transform::LocalMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // x 5, a local x of 1 lands at 7.
    if (localStale_) {
        local_ = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(glm::mat4(1.0f), localScale_);
        localStale_ = false;
    }
    return local_;
}

Transform::~Transform() {
    // The watch's list holds raw pointers, so a listed transform must be taken off before its
    // memory goes.
    if (watch_) {
        watch_->Forget(*this);
    }
}

void Transform::MarkStale() {
    stale_ = kAllStale;
    if (watch_ && listedAt_ < 0) {
        watch_->List(*this);
    }
    for (const auto& child : owner_.children()) {
        Transform& below = child->transform;
        // A child with every bit set is skipped with its whole subtree. Had only its world scale
        // been read, its bits would be 63 - 8 = 55 and the walk would go into it.
        if (below.stale_ != kAllStale) {
            below.MarkStale();
        }
    }
}

const glm::mat4& Transform::WorldMatrix() const {
    if (stale_ & kMatrixStale) {
        const Transform* p = parent();
        world_ = p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
        stale_ &= ~kMatrixStale;
    }
    return world_;
}

const glm::mat4& Transform::WorldInverse() const {
    if (stale_ & kInverseStale) {  // always, until first worked out
        if (!worldInverse_) {
            worldInverse_ = std::make_unique<glm::mat4>();
        }
        *worldInverse_ = glm::inverse(WorldMatrix());
        stale_ &= ~kInverseStale;
    }
    return *worldInverse_;
}

glm::mat4 Transform::localToWorld() const {
    return WorldMatrix();
}

glm::vec3 Transform::position() const {
    if (stale_ & kPositionStale) {
        const Transform* p = parent();
        // Needs only the parent's matrix, so reading a position doesn't build this object's own.
        worldPosition_ = p ? p->PointToWorld(localPosition_) : localPosition_;
        stale_ &= ~kPositionStale;
    }
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->PointToLocal(world) : world);
}

glm::quat Transform::rotation() const {
    if (stale_ & kRotationStale) {
        const Transform* p = parent();
        worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
        stale_ &= ~kRotationStale;
    }
    return worldRotation_;
}

glm::vec3 Transform::worldEuler() const {
    if (stale_ & kEulerStale) {
        worldEuler_ = EulerFromQuat(rotation());
        stale_ &= ~kEulerStale;
    }
    return worldEuler_;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products don't commute.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::worldScale() const {
    if (stale_ & kScaleStale) {
        const Transform* p = parent();
        // Multiplied axis by axis: parent (2, 2, 2) with local (1, 3, 1) gives (2, 6, 2).
        worldScale_ = p ? p->worldScale() * localScale_ : localScale_;
        stale_ &= ~kScaleStale;
    }
    return worldScale_;
}

glm::vec3 Transform::PointToWorld(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::PointToLocal(const glm::vec3& world) const {
    return glm::vec3(WorldInverse() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    // Compares the squared length, so a target within a millionth of a unit leaves the rotation
    // alone; normalizing a zero vector would give NaN.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of parallel, the cross product of up and direction nears zero and
    // fixes no sideways axis.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) {
        up = glm::vec3(0, 0, 1);  // looking straight up or down
    }
    // quatLookAtLH points +z along the direction, which is our forward.
    SetRotation(glm::quatLookAtLH(direction, up));
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children().size());
}

Transform* Transform::GetChild(int index) const {
    SceneObject* child = owner_.GetChild(index);
    return child ? &child->transform : nullptr;
}

}  // namespace stackyard
