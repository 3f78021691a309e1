#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class NavigationSystem;

// Walks its object over the navigation mesh to a destination, avoiding other
// agents, at up to `speed`, speeding up and slowing down by `acceleration`,
// turning to face its way at `turnSpeed` degrees a second. It stops once
// within `arrivalDistance` of the destination (or 5 cm). While disabled, or
// its object inactive, it stands still and leaves its object alone. Moving the
// object from code puts the agent where it was moved. The agent moves its
// object itself: give it no dynamic body (a kinematic DynamicBody lets its
// trigger colliders meet static ones).
class NavAgent : public Component {
    STACKYARD_COMPONENT(NavAgent)
public:
    // A person-sized walker; content sets its own.
    float speed = 3.0f;          // metres a second
    float acceleration = 10.0f;  // metres a second squared
    float turnSpeed = 360.0f;    // degrees a second
    float arrivalDistance = 0.0f;
    float radius = 0.4f;  // metres
    float height = 1.8f;
    bool faceTravel = true;

    // Heads for the point of the mesh nearest to `target`. False when no point
    // of the mesh is near or the agent is disabled. Asked before there is a
    // mesh, the agent heads there once there is.
    bool SetGoal(const glm::vec3& target);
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
    ~NavAgent() override;

    static void Describe(Describer<NavAgent>& d) {
        d.Field("speed", &NavAgent::speed)
            .AtLeast(0)
            .Field("acceleration", &NavAgent::acceleration)
            .AtLeast(0)
            .Field("turnSpeed", &NavAgent::turnSpeed)
            .AtLeast(0)
            .Field("arrivalDistance", &NavAgent::arrivalDistance)
            .AtLeast(0)
            .Field("radius", &NavAgent::radius)
            .Above(0)
            .Field("height", &NavAgent::height)
            .Above(0)
            .Field("faceTravel", &NavAgent::faceTravel)
            .Operation("ResetPath", &NavAgent::ResetPath);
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
