#pragma once

#include <glm/glm.hpp>

#include "platform/tween/TweenSystem.h"

namespace stackyard {

class SceneObject;

// The engine's tweens, with starters for a scene object's placement. Each
// animates from the value the object has when the tween starts; the tween
// ends silently once the object is gone.
class SceneTweens : public TweenSystem {
public:
    using TweenSystem::TweenSystem;

    TweenHandle Position(SceneObject& object, const glm::vec3& to, float duration);
    TweenHandle LocalPosition(SceneObject& object, const glm::vec3& to, float duration);
    TweenHandle LocalHeight(SceneObject& object, float to, float duration);
    TweenHandle WorldZ(SceneObject& object, float to, float duration);
    TweenHandle LocalScale(SceneObject& object, const glm::vec3& to, float duration);
    // The shortest way round to the given Euler angles (degrees).
    TweenHandle LocalRotation(SceneObject& object, const glm::vec3& toEuler, float duration);
};

}  // namespace stackyard
