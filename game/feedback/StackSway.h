#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Leans the carried stack against the carrier's acceleration, like a tall
// load on someone's back: it tips back when they start, forward when they
// stop, and swings upright again on a damped spring. It turns its own object
// (the stack's root) about its base; a column of slots keeps its order by
// height at any lean short of a right angle.
class StackSway : public Component {
    STACKYARD_COMPONENT(StackSway)
public:
    float degreesPerAcceleration = 2.5f;  // lean per metre a second squared
    float mostDegrees = 14.0f;
    float stiffness = 60.0f;  // spring pull toward the wanted lean
    float damping = 9.0f;

    glm::vec2 lean() const { return lean_; }  // degrees about local x and z

    void OnActivate() override;
    void OnFrame() override;

    static void Describe(Describer<StackSway>& d) {
        d.Field("degreesPerAcceleration", &StackSway::degreesPerAcceleration)
            .Field("mostDegrees", &StackSway::mostDegrees)
            .Field("stiffness", &StackSway::stiffness)
            .Field("damping", &StackSway::damping);
    }

private:
    glm::vec3 restEuler_{0.0f};
    bool hasRest_ = false;
    bool tracking_ = false;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 lastVelocity_{0.0f};
    glm::vec2 lean_{0.0f};
    glm::vec2 leanSpeed_{0.0f};
};

}  // namespace stackyard
