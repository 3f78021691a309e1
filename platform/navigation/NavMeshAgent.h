#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class NavigationSystem;

// Walks its object over the navigation mesh to a destination, avoiding other
// agents, at up to `speed`, speeding up and slowing down by `acceleration`,
// turning to face its way at `angularSpeed` degrees a second. It stops once
// within `stoppingDistance` of the destination (or 5 cm). While disabled, or
// its object inactive, it stands still and leaves its object alone. Moving the
// object from code puts the agent where it was moved. The agent moves its
// object itself: give it no dynamic body (a kinematic Rigidbody lets its
// trigger colliders meet static ones).
class NavMeshAgent : public Component {
    STACKYARD_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    // Heads for the point of the mesh nearest to `target`. False when no point
    // of the mesh is near or the agent is disabled. Asked before there is a
    // mesh, the agent heads there once there is.
    bool SetDestination(const glm::vec3& target);
    // Stops where it is and forgets the destination.
    void ResetPath();

    glm::vec3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    // World units a second, as of the last update.
    glm::vec3 velocity() const { return velocity_; }
    // Along the walk still ahead (straight on past the corners known so far).
    float remainingDistance() const { return remainingDistance_; }
    bool isOnNavMesh() const { return onMesh_; }

    void OnActivate() override;
    void OnDeactivate() override;
    ~NavMeshAgent() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<NavMeshAgent>& d) {
        d.Field("speed", &NavMeshAgent::speed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("updateRotation", &NavMeshAgent::updateRotation)
            .Operation("ResetPath", &NavMeshAgent::ResetPath);
    }

private:
    friend class NavigationCrowd;
    friend class NavigationSystem;
    NavigationSystem* system_ = nullptr;
    void* record_ = nullptr;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    float remainingDistance_ = 0.0f;
    bool hasPath_ = false;
    bool onMesh_ = false;
};

}  // namespace stackyard
