#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/events/GameEvents.h"
#include "platform/scene/ComponentType.h"
#include "platform/services/Random.h"

namespace stackyard {

// Confetti over the whole picture when the player wins, drawn by the screen
// canvas so nothing of the world hides it: two cannons at the lower corners
// throw the `pieces` (small widgets anchored at the bottom-left of a widget
// covering the screen) up and inward; they spin, flip and flutter down at no
// more than `fallSpeed` and shrink away when they leave the screen or at
// `seconds`. Speeds are in canvas units. Its randomness is its own seeded
// source, so it changes no game outcome; where the engine's frames are never
// drawn it throws nothing.
class ScreenConfetti : public Component, public GameEventListener {
    STACKYARD_COMPONENT(ScreenConfetti)
public:
    std::vector<Ref<SceneObject>> pieces;
    float seconds = 3.2f;
    float launchSpeed = 2300.0f;
    float gravity = 1500.0f;
    float drag = 0.85f;  // share of the speed lost a second
    float fallSpeed = 160.0f;
    int seed = 7;

    void Burst();
    // Pieces in the air.
    int flying() const { return static_cast<int>(flying_.size()); }

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<ScreenConfetti>& d) {
        d.Field("pieces", &ScreenConfetti::pieces)
            .Field("seconds", &ScreenConfetti::seconds)
            .Field("launchSpeed", &ScreenConfetti::launchSpeed)
            .Field("gravity", &ScreenConfetti::gravity)
            .Field("drag", &ScreenConfetti::drag)
            .Field("fallSpeed", &ScreenConfetti::fallSpeed)
            .Field("seed", &ScreenConfetti::seed)
            .Operation("Burst", &ScreenConfetti::Burst);
    }

private:
    struct Flying {
        Ref<SceneObject> widget;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float angle = 0.0f;  // degrees
        float spin = 0.0f;   // degrees a second
        float flip = 0.0f;   // phase of the flip, radians
        float flipRate = 0.0f;
        float sway = 0.0f;  // phase of the flutter, radians
        float age = 0.0f;
    };
    float Uniform();
    void Put(Flying& piece) const;
    void PutAway(Flying& piece) const;

    std::vector<Flying> flying_;
    Random random_;  // its own, never the game's
    bool seeded_ = false;
};

}  // namespace stackyard
