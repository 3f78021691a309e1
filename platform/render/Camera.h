#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class Scene;

// A perspective view from its object's world transform, looking along its
// forward axis (+z) with +y up.
class Camera : public Component {
    STACKYARD_COMPONENT(Camera)
public:
    // A view for a phone-sized scene a few dozen metres across; content sets its own.
    float fieldOfView = 50.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Color backgroundColor{0.5f, 0.5f, 0.5f, 1.0f};  // neutral grey

    // The camera the game is seen through: the first active, enabled camera
    // (scene order) whose object is tagged "MainCamera", else the first active,
    // enabled camera at all; nullptr when there is none.
    // The answer is kept until a camera is activated or deactivated (enabling,
    // disabling and destruction included), so asking every frame costs
    // nothing; a camera's tag is read when cameras come and go.
    static Camera* Primary(const Scene& scene);

    // Left-handed, like the world: view space has +z ahead; the projection maps
    // depth to OpenGL's -1..1 clip range.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels (origin bottom-left) and depth along the view of a world
    // point; z is negative for points behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;

    void CheckAuthored(AuthoredCheck& check) const override;
    void OnActivate() override { ++generation_; }
    void OnDeactivate() override { ++generation_; }

    static void Describe(Describer<Camera>& d) {
        d.Field("fieldOfView", &Camera::fieldOfView)
            .Range(Excluded{0}, Excluded{180})  // degrees
            .Field("nearClip", &Camera::nearClip)
            .Field("farClip", &Camera::farClip)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

private:
    static Camera* Find(const Scene& scene);
    static inline uint64_t generation_ = 1;  // one frame loop runs on one thread
    static inline uint64_t cachedGeneration_ = 0;
    static inline const Scene* cachedScene_ = nullptr;
    static inline Ref<Camera> cached_;
};

}  // namespace stackyard
