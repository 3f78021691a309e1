/*
 * Keeps velocities set by code beside a flag, so that the next physics step hands them to the
 * simulation, and enters or leaves the physics world on activation, deactivation and destruction.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    angularVelocitySet_ = true;
}

void PhysicsBody::OnActivate() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void PhysicsBody::OnDeactivate() {
    if (world_) {
        world_->Remove(*this);
    }
}

PhysicsBody::~PhysicsBody() {
    if (world_) {
        world_->Remove(*this);
    }
}

}  // namespace stackyard
