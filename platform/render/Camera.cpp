/*
 * Chooses the camera a scene is seen through and turns its transform and lens fields into matrices
 * and screen positions. Primary reuses Find's answer while generation_ and the scene are
 * unchanged, and OnActivate and OnDeactivate move generation_ on. WorldToScreenPoint takes a point
 * through ViewMatrix, then ProjectionMatrix.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

Camera* Camera::Primary(const Scene& scene) {
    // A null answer is kept too, so a scene without a camera is not searched on every call.
    if (cachedGeneration_ == generation_ && cachedScene_ == &scene) {
        return cached_.Get();
    }
    cachedGeneration_ = generation_;
    cachedScene_ = &scene;
    cached_ = Find(scene);
    return cached_.Get();
}

Camera* Camera::Find(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* camera : scene.FindComponents<Camera>()) {
        if (!camera->receivesCalls()) {
            continue;
        }
        if (camera->sceneObject().HasTag("MainCamera")) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    // The world is left-handed (x right, y up, z forward), so the view is too:
    // a right-handed lookAt would mirror the picture.
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
    const float depth = view.z;
    // On the camera's own plane the divide below is impossible, so the middle of the screen stands
    // in.
    if (clip.w == 0.0f) {
        return {screenSize * 0.5f, depth};
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Takes -1..1 to pixels: 0.5 across a 1000-pixel width gives 750.
    return {(ndc * 0.5f + 0.5f) * screenSize, depth};
}

void Camera::CheckAuthored(AuthoredCheck& check) const {
    // Written as a negated test so that NaN in either field is refused as well.
    if (!(nearClip > 0.0f && farClip > nearClip)) {
        check.Error("nearClip/farClip: expected 0 < nearClip < farClip");
    }
}

}  // namespace stackyard
