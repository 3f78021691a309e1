#pragma once

#include "game/materials/PropDisplay.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class EnemyDisplay;
class PlayerDisplay;

// A display object of a level: lifts itself a unit, grows in and bobs for good.
class ExchangeDisplay : public Component {
    STACKYARD_COMPONENT(ExchangeDisplay)
public:
    int myIndex = 0;
    Ref<PropDisplay> _propDisplay;
    glm::vec3 startScale{1.0f};

    void OnCreate() override;
    void OnFirstFrame() override;

    static void Describe(Describer<ExchangeDisplay>& d);

private:
    Routine Movement();

    // Described (saved with the scene) but read only here.
    Ref<PlayerDisplay> _player;
    Ref<EnemyDisplay> _enemy;
    Ref<Collider> _collider;
};

}  // namespace stackyard
