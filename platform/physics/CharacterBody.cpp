/*
 * Holds the horizontal part of velocities from code or root motion; only SetVelocity also passes
 * the whole vector to PhysicsBody.
 */
#include "platform/physics/CharacterBody.h"

namespace stackyard {

void CharacterBody::SetVelocity(const glm::vec3& velocity) {
    SetHorizontalVelocity(velocity);
    PhysicsBody::SetVelocity(velocity);
}

void CharacterBody::ReceiveRootMotion(const glm::vec3& velocity, double /*frameTime*/) {
    SetHorizontalVelocity(velocity);
}

}  // namespace stackyard
