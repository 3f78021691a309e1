/*
 * Forwards each call to a PhysicsSimulation it owns, so users of the world's header need no Bullet
 * headers; the only state kept here is a copy of gravity.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsSimulation.h"

namespace stackyard {

// gravity_ is declared first and so already set when the simulation is built, but simulation_ is
// still null until that constructor returns.
PhysicsWorld::PhysicsWorld() : simulation_(std::make_unique<PhysicsSimulation>(*this)) {}

// Defined here because unique_ptr needs the complete PhysicsSimulation type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    simulation_->SetGravity(gravity);
}

void PhysicsWorld::PhysicsStep(double step) {
    simulation_->Step(step);
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    return simulation_->IsTouching(a, b);
}

size_t PhysicsWorld::contactCount() const {
    return simulation_->contactCount();
}

size_t PhysicsWorld::colliderCount() const {
    return simulation_->colliderCount();
}

size_t PhysicsWorld::bodyCount() const {
    return simulation_->bodyCount();
}

uint64_t PhysicsWorld::staticTriggerQueries() const {
    return simulation_->staticTriggerQueries();
}

uint64_t PhysicsWorld::staticTriggerVisits() const {
    return simulation_->staticTriggerVisits();
}

size_t PhysicsWorld::placementsSyncedLastStep() const {
    return simulation_->placementsSynced();
}

void PhysicsWorld::Add(Collider& collider) {
    simulation_->Add(collider);
}

void PhysicsWorld::Remove(Collider& collider, bool tell) {
    simulation_->Remove(collider, tell);
}

void PhysicsWorld::FieldsChanged(Collider& collider) {
    simulation_->FieldsChanged(collider);
}

void PhysicsWorld::Add(PhysicsBody& body) {
    simulation_->Add(body);
}

// Records hold plain pointers to bodies and colliders, so each must be removed before it is
// destroyed.
void PhysicsWorld::Remove(PhysicsBody& body) {
    simulation_->Remove(body);
}

}  // namespace stackyard
