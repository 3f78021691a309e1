#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Rolls a physics body with the "Horizontal" and "Vertical" axes.
class PlayerController : public Component {
    STACKYARD_COMPONENT(PlayerController)
public:
    float Speed = 0.0f;

    void OnFrame() override;

    static void Describe(Describer<PlayerController>& d) {
        d.Field("Speed", &PlayerController::Speed);
    }
};

}  // namespace stackyard
