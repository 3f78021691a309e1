#include "game/feedback/StackSway.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void StackSway::OnActivate() {
    if (!hasRest_) {
        restEuler_ = transform().localEuler();
        hasRest_ = true;
    }
    tracking_ = false;
}

void StackSway::OnFrame() {
    const float dt = static_cast<float>(engine().time.frameTime);
    if (!(dt > 0.0f)) {
        return;
    }
    const SceneObject* carrier = sceneObject().parent();
    const glm::vec3 position = carrier ? carrier->transform.position() : transform().position();
    if (!tracking_) {
        lastPosition_ = position;
        lastVelocity_ = glm::vec3(0.0f);
        tracking_ = true;
        return;
    }
    // Physics moves the carrier in steps that do not fall on every frame, so the
    // velocity is smoothed before it is differentiated again.
    const glm::vec3 raw = (position - lastPosition_) / dt;
    const glm::vec3 velocity = lastVelocity_ + (raw - lastVelocity_) * std::min(1.0f, 10.0f * dt);
    glm::vec3 acceleration = (velocity - lastVelocity_) / dt;
    lastPosition_ = position;
    lastVelocity_ = velocity;
    acceleration.y = 0.0f;
    // Into the carrier's own frame: forward (z) tips about x, sideways about z.
    const glm::vec3 local =
        carrier ? glm::inverse(carrier->transform.rotation()) * acceleration : acceleration;
    glm::vec2 wanted(-local.z * degreesPerAcceleration, local.x * degreesPerAcceleration);
    wanted = glm::clamp(wanted, glm::vec2(-mostDegrees), glm::vec2(mostDegrees));
    // A damped spring, stepped semi-implicitly so it stays stable at 60 Hz.
    leanSpeed_ += (stiffness * (wanted - lean_) - damping * leanSpeed_) * dt;
    lean_ += leanSpeed_ * dt;
    lean_ = glm::clamp(lean_, glm::vec2(-mostDegrees), glm::vec2(mostDegrees));
    transform().SetLocalEuler(restEuler_ + glm::vec3(lean_.x, 0.0f, lean_.y));
}

}  // namespace stackyard
