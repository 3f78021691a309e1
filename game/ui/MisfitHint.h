#pragma once

#include "game/events/GameEvents.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// The first time a player ever delivers a piece the house cannot use, a short
// card says why it turned into coins: the house takes from the top of the
// stack. Once shown, the store remembers it under "MisfitHintShown" and it
// never shows again, in this level or any later run. The card (`panel`, with
// a FadeGroup to fade in) stays `seconds`, or until play stops.
class MisfitHint : public Component, public GameEventListener {
    STACKYARD_COMPONENT(MisfitHint)
public:
    static constexpr const char* kShownKey = "MisfitHintShown";

    Ref<SceneObject> panel;
    float seconds = 5.0f;

    // A misfit was just paid out.
    void Misfit();

    void OnCreate() override;
    // Coins paid out for a misfit show the card.
    void OnGameEvent(const GameEvent& event) override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<MisfitHint>& d) {
        d.Field("panel", &MisfitHint::panel)
            .Required("the card that tells the rule")
            .Field("seconds", &MisfitHint::seconds);
    }

private:
    Routine ShowFor();
};

}  // namespace stackyard
