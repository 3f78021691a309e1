#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/events/GameEvents.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class GateDisplay;

// The moment between a decided level and its finish panel: the camera leaves
// the player and eases over `moveSeconds` to a view of the house that decided
// it (the player's own on a win, the winning rival's on a loss), whole and
// sitting `houseHeight` of the way up the screen, seen from a little aside
// (`viewTurn`) so the carrier at its door does not stand in front of it,
// and holds there; the finish
// panel opens `panelDelay` seconds after the decision. With no showcase in the
// scene the canvas opens its panel at once.
class FinishShowcase : public Component, public GameEventListener {
    STACKYARD_COMPONENT(FinishShowcase)
public:
    float panelDelay = 1.7f;
    float moveSeconds = 0.9f;
    float viewPitch = 60.0f;   // degrees the view looks down on the house
    float viewTurn = 30.0f;    // degrees turned from the camera's heading, about the house
    float houseShare = 0.58f;  // of the screen's narrower view the house spans
    // Where on the screen (0 bottom, 1 top) its centre sits: low, so the
    // finish panel's words and button above leave it in view.
    float houseHeight = 0.38f;

    // The level is decided and its panel is still to come.
    bool holding() const { return holding_; }
    bool won() const { return won_; }
    // The house shown, while holding or after; none before a decision.
    const GateDisplay* house() const { return house_.Get(); }

    // Where a camera of `verticalFov` degrees at `aspect` (width / height)
    // frames a house of these world bounds, looking down `pitch` degrees
    // along the heading `yaw` (degrees).
    struct View {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    View Framing(glm::vec3 low, glm::vec3 high, float yaw, float verticalFov, float aspect) const;
    // The world bounds of a house: its pieces and finishing parts. False
    // for a house with nothing to show.
    static bool BoundsOf(const GateDisplay& gate, glm::vec3& low, glm::vec3& high);

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<FinishShowcase>& d) {
        d.Field("panelDelay", &FinishShowcase::panelDelay)
            .Field("moveSeconds", &FinishShowcase::moveSeconds)
            .Field("viewPitch", &FinishShowcase::viewPitch)
            .Field("viewTurn", &FinishShowcase::viewTurn)
            .Field("houseShare", &FinishShowcase::houseShare)
            .Field("houseHeight", &FinishShowcase::houseHeight);
    }

private:
    Routine Hold(bool won);
    // The player's house on a win; on a loss the rival's finished one (else
    // the rival's furthest along).
    GateDisplay* DecidingHouse(bool won) const;
    void TakeCamera();

    bool holding_ = false;
    bool won_ = false;
    Ref<GateDisplay> house_;
    Ref<SceneObject> camera_;
    View from_;
    View to_;
    float age_ = 0.0f;
    bool moving_ = false;
};

}  // namespace stackyard
