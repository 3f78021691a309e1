#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/generic/Heading.h"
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
    void OnFrame() override;

    static void Describe(Describer<SmoothFollow>& d) {
        d.Field("target", &SmoothFollow::target)
            .Field("distance", &SmoothFollow::distance)
            .Field("height", &SmoothFollow::height)
            .Field("heightDamping", &SmoothFollow::heightDamping)
            .AtLeast(0)
            .Field("rotationDamping", &SmoothFollow::rotationDamping)
            .AtLeast(0)
            .Field("lookAhead", &SmoothFollow::lookAhead);
    }

private:
    // Bound in the description; nothing outside reads them.
    Ref<SceneObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float lookAhead = 0.0f;

    // The world placement of this object's parent, read again only when it or
    // one up its chain has changed: the camera's rig stands still while the
    // camera moves every frame. World values of this object are worked out
    // from it with the same products Transform uses, so to the same bits.
    struct ParentPlacement {
        const Transform* parent = nullptr;
        Ref<SceneObject> parentObject;  // so a new parent at the same address is not taken for it
        uint64_t stamp = 0;             // Transform::lastStamp() when read
        glm::mat4 world{1.0f};
        glm::mat4 toLocal{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    const ParentPlacement& ReadParent(const Transform& self);
    void LookAt(Transform& self, const ParentPlacement& up, const glm::vec3& point) const;

    ParentPlacement parent_;
    YawReader ownYaw_;
    YawReader targetYaw_;
    float headingAngle_ = 0.0f;
    bool hasHeading_ = false;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

// The angle `t` of the way from `from` to `to` degrees, turning the short way
// round (t clamped to 0..1).
float LerpDegrees(float from, float to, float t);

}  // namespace stackyard
