#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace stackyard {

class PhysicsSimulation;
class PhysicsWorld;

// What moves an object by physics: a DynamicBody or a CharacterBody. Its shape is
// the first solid collider on its own object (none: it collides with nothing);
// every other collider on the object or below it moves with it, and contacts of
// triggers count only where a body takes part. The object's transform shows
// where the body was after the last physics step; moving the transform from
// code places the body there at the next step, keeping its velocity.
class PhysicsBody : public Component {
public:
    static constexpr std::string_view kTypeName = "PhysicsBody";

    // World units a second, as of the last physics step (or as last set).
    glm::vec3 velocity() const { return velocity_; }
    virtual void SetVelocity(const glm::vec3& velocity);
    // Radians a second about each world axis.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    void OnActivate() override;
    void OnDeactivate() override;
    ~PhysicsBody() override;

protected:
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool velocitySet_ = false;  // hand the set velocities to the simulation at the next step
    bool angularVelocitySet_ = false;

private:
    friend class PhysicsWorld;
    friend class PhysicsSimulation;
    PhysicsWorld* world_ = nullptr;
    void* record_ = nullptr;
};

}  // namespace stackyard
