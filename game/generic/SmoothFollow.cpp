#include "game/generic/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

float LerpDegrees(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

void SmoothFollow::OnFrame() {
    const SceneObject* followed = target.Get();
    if (!followed) {
        return;
    }
    const float dt = static_cast<float>(engine().time.frameTime);
    const glm::vec3 goal = followed->transform.position();
    const float wantedAngle = followed->transform.worldEuler().y;
    const float wantedHeight = goal.y + height;

    Transform& self = transform();
    const float angle = LerpDegrees(self.worldEuler().y, wantedAngle, rotationDamping * dt);
    const float currentHeight = self.position().y;
    const float newHeight =
        currentHeight + (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    // Behind the target along the damped heading (yaw only).
    const glm::vec3 heading = QuatFromEuler({0.0f, angle, 0.0f}) * glm::vec3(0, 0, 1);
    glm::vec3 place = goal - heading * distance;
    place.y = newHeight;
    self.SetPosition(place);
    self.LookAt(goal + heading * lookAhead);
}

void SmoothFollow::CheckAuthored(AuthoredCheck& check) const {
    if (!(heightDamping >= 0.0f) || !(rotationDamping >= 0.0f)) {
        check.Error("heightDamping/rotationDamping: expected 0 or more");
    }
}

}  // namespace stackyard
