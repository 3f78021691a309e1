#pragma once

#include "platform/animation/RootMotionReceiver.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class PhysicsSimulation;

// A walking character: its shape (a CapsuleVolume on the same object, as a
// rule) never tips over, its rotation is the transform's, and it moves at the
// horizontal velocity last given, every step, until given another. Walls and
// obstacles stop it and it slides along them; gravity pulls it off edges;
// floors and ramps carry it. An animator's root motion sets that velocity.
// Moved from code, it starts from there without the fall it had.
class CharacterBody : public PhysicsBody, public RootMotionReceiver {
    STACKYARD_COMPONENT(CharacterBody)
public:
    bool useGravity = true;

    void SetHorizontalVelocity(const glm::vec3& velocity) {
        horizontalVelocity_ = glm::vec3(velocity.x, 0.0f, velocity.z);
    }
    glm::vec3 horizontalVelocity() const { return horizontalVelocity_; }
    // The horizontal part becomes the held horizontal velocity.
    void SetVelocity(const glm::vec3& velocity) override;
    // Standing on something solid at the last physics step.
    bool onGround() const { return grounded_; }

    void ReceiveRootMotion(const glm::vec3& velocity, double frameTime) override;

    static void Describe(Describer<CharacterBody>& d) {
        d.Field("useGravity", &CharacterBody::useGravity);
    }

private:
    friend class PhysicsSimulation;
    glm::vec3 horizontalVelocity_{0.0f};
    bool grounded_ = false;
};

}  // namespace stackyard
