/*
 * Starts tweens that move, scale or turn a scene object. Each starter reads the current value
 * once, when called, and captures it with the target in a callback given to Custom, which feeds it
 * the progress t. The callbacks dereference their Ref unchecked, so they rely on the TweenTarget
 * to end the tween with the object.
 */
#include "platform/scene/SceneTweens.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {
// Does not clamp t: from 2 to 6, t = 0.25 gives 1.5 + 1.5 = 3, and a t above 1 goes past `to`.
template <class T>
T Mix(const T& from, const T& to, float t) {
    return from * (1.0f - t) + to * t;  // exactly `to` at t = 1
}
}  // namespace

TweenHandle SceneTweens::Position(SceneObject& object, const glm::vec3& to, float duration) {
    const glm::vec3 from = object.transform.position();
    Ref<SceneObject> ref(object);
    return Custom(TweenTarget::Of(object), duration,
                  [ref, from, to](float t) { ref->transform.SetPosition(Mix(from, to, t)); });
}

TweenHandle SceneTweens::LocalPosition(SceneObject& object, const glm::vec3& to, float duration) {
    const glm::vec3 from = object.transform.localPosition();
    Ref<SceneObject> ref(object);
    return Custom(TweenTarget::Of(object), duration,
                  [ref, from, to](float t) { ref->transform.SetLocalPosition(Mix(from, to, t)); });
}

TweenHandle SceneTweens::LocalHeight(SceneObject& object, float to, float duration) {
    const float from = object.transform.localPosition().y;
    Ref<SceneObject> ref(object);
    return Custom(TweenTarget::Of(object), duration, [ref, from, to](float t) {
        // Read afresh at each step, so x and z changed by other code during the tween are kept.
        glm::vec3 position = ref->transform.localPosition();
        position.y = Mix(from, to, t);
        ref->transform.SetLocalPosition(position);
    });
}

TweenHandle SceneTweens::WorldZ(SceneObject& object, float to, float duration) {
    const float from = object.transform.position().z;
    Ref<SceneObject> ref(object);
    return Custom(TweenTarget::Of(object), duration, [ref, from, to](float t) {
        // World x and y are re-read each step; z is set in world space, so it holds its course
        // even if the parent moves.
        glm::vec3 position = ref->transform.position();
        position.z = Mix(from, to, t);
        ref->transform.SetPosition(position);
    });
}

TweenHandle SceneTweens::LocalScale(SceneObject& object, const glm::vec3& to, float duration) {
    const glm::vec3 from = object.transform.localScale();
    Ref<SceneObject> ref(object);
    return Custom(TweenTarget::Of(object), duration,
                  [ref, from, to](float t) { ref->transform.SetLocalScale(Mix(from, to, t)); });
}

TweenHandle SceneTweens::LocalRotation(SceneObject& object, const glm::vec3& toEuler,
                                       float duration) {
    const glm::quat from = object.transform.localRotation();
    const glm::quat to = QuatFromEuler(toEuler);
    Ref<SceneObject> ref(object);
    return Custom(TweenTarget::Of(object), duration, [ref, from, to](float t) {
        // slerp takes the shorter arc between the two orientations.
        ref->transform.SetLocalRotation(t >= 1.0f ? to : glm::slerp(from, to, t));
    });
}

}  // namespace stackyard
