#pragma once

#include "platform/physics/PhysicsBody.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class PhysicsSimulation;

// A body moved by the simulation (gravity, forces, contacts), or, when
// `isKinematic`, by its transform alone: it then pushes dynamic bodies and
// triggers its contacts but nothing pushes it.
class Rigidbody : public PhysicsBody {
    STACKYARD_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear slowing, per second
    float angularDrag = 0.05f;  // angular slowing, per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    // Continuous force and torque (world axes): what is added between two
    // physics steps acts over the next step, then is used up.
    void AddForce(const glm::vec3& force) { force_ += force; }
    void AddTorque(const glm::vec3& torque) { torque_ += torque; }
    glm::vec3 pendingForce() const { return force_; }
    glm::vec3 pendingTorque() const { return torque_; }

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<Rigidbody>& d) {
        d.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("freezeRotationX", &Rigidbody::freezeRotationX)
            .Field("freezeRotationY", &Rigidbody::freezeRotationY)
            .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
    }

private:
    friend class PhysicsSimulation;
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
};

}  // namespace stackyard
