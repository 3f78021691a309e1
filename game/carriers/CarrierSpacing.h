#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Keeps carriers from being seen inside each other: when another carrier of
// the level is nearer than `distance` across the ground, this carrier's drawn
// parts (`parts`: its body, its stack, its tank) step out of the way by half
// the overlap, the other carrier's doing the same, easing there and back at
// up to `speed` metres a second. The carrier itself, its trigger volume and
// everything play reads stay where they are (the stack's slots keep their
// heights), so the race runs as it would.
class CarrierSpacing : public Component {
    STACKYARD_COMPONENT(CarrierSpacing)
public:
    std::vector<Ref<SceneObject>> parts;
    float distance = 0.9f;
    float speed = 2.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // Where the drawn parts stand off the carrier now, across the ground (x, z).
    glm::vec2 offset() const { return offset_; }

    static void Describe(Describer<CarrierSpacing>& d) {
        d.Field("parts", &CarrierSpacing::parts)
            .Field("distance", &CarrierSpacing::distance)
            .Field("speed", &CarrierSpacing::speed);
    }

private:
    glm::vec2 Wanted();

    std::vector<glm::vec3> rest_;  // each part's authored local position
    glm::vec2 offset_{0.0f};
};

}  // namespace stackyard
