#pragma once

#include "platform/physics/PhysicsBody.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class PhysicsSimulation;

// A body moved by the simulation (gravity, forces, contacts), or, when
// `kinematic`, by its transform alone: it then pushes dynamic bodies and
// triggers its contacts but nothing pushes it.
class DynamicBody : public PhysicsBody {
    STACKYARD_COMPONENT(DynamicBody)
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear slowing, per second
    float angularDrag = 0.05f;  // angular slowing, per second
    bool useGravity = true;
    bool kinematic = false;
    bool lockRotationX = false;
    bool lockRotationY = false;
    bool lockRotationZ = false;

    // Continuous force and torque (world axes): what is added between two
    // physics steps acts over the next step, then is used up.
    void ApplyForce(const glm::vec3& force) { force_ += force; }
    void ApplyTorque(const glm::vec3& torque) { torque_ += torque; }
    glm::vec3 pendingForce() const { return force_; }
    glm::vec3 pendingTorque() const { return torque_; }

    static void Describe(Describer<DynamicBody>& d) {
        d.Field("mass", &DynamicBody::mass)
            .Above(0)
            .Field("drag", &DynamicBody::drag)
            .AtLeast(0)
            .Field("angularDrag", &DynamicBody::angularDrag)
            .AtLeast(0)
            .Field("useGravity", &DynamicBody::useGravity)
            .Field("kinematic", &DynamicBody::kinematic)
            .Field("lockRotationX", &DynamicBody::lockRotationX)
            .Field("lockRotationY", &DynamicBody::lockRotationY)
            .Field("lockRotationZ", &DynamicBody::lockRotationZ);
    }

private:
    friend class PhysicsSimulation;
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
};

}  // namespace stackyard
