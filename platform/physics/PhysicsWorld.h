#pragma once

#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "platform/scene/EngineSystem.h"

namespace stackyard {

class Collider;
class PhysicsBody;
class PhysicsSimulation;

// The physics simulation (on Bullet), added with engine.AddSystem<PhysicsWorld>()
// before the scene is filled. Colliders and bodies join it while they are
// active and enabled, from the next step on.
//
// Each step (0.02 s, as many as the frame owes):
//   1. placements moved by code or tweens, and changed fields, are taken in;
//      colliders that did not move cost a stamp comparison, nothing more;
//   2. bodies move: gravity, forces, contacts;
//   3. dynamic bodies write their placement back to their transforms;
//   4. trigger contacts are told: every leave, then every enter, each in the
//      order of the pair's (first, second) collider by first activation.
//
// A contact is two colliders overlapping where at least one is a trigger and
// at least one belongs to a body. Every component of each collider's object is
// told, with the other collider: first the earlier collider's object, then the
// later one's. A contact also ends, with a leave at once, when a collider of it
// is disabled, or its object deactivated or destroyed. A contact ended while
// the first object hears its enter is never told to the second. Contacts
// reflect the placements at the start of the step.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    void PhysicsStep(double step) override;

    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t contactCount() const;
    size_t colliderCount() const;
    size_t bodyCount() const;
    // Collider placements handed to the simulation in the last step (moved or
    // new ones); unmoved colliders are never among them.
    size_t placementsSyncedLastStep() const;
    // Since the start: how many times something moving with a body was met
    // with the static triggers, and how many cells of their grid and triggers
    // in them that looked at (what a moving collider costs as the yard grows).
    uint64_t staticTriggerQueries() const;
    uint64_t staticTriggerVisits() const;

private:
    friend class Collider;
    friend class PhysicsBody;
    void Add(Collider& collider);
    void Remove(Collider& collider, bool tell);
    void FieldsChanged(Collider& collider);
    void Add(PhysicsBody& body);
    void Remove(PhysicsBody& body);

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<PhysicsSimulation> simulation_;
};

}  // namespace stackyard
