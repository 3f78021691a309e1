#pragma once

#include "game/events/GameEvents.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// When the player delivers a piece the house cannot use, a short card says
// why it was lost: the house takes from the top of the stack. In the first
// `everyMisfitLevels` levels it shows at every misfit (a misfit while it shows
// keeps it up); later only if it was never shown, which the store remembers
// under "MisfitHintShown". The card (`panel`, with a FadeGroup to fade in)
// stays `seconds` after the last misfit, or until play stops; misfits after
// the level is decided show nothing.
class MisfitHint : public Component, public GameEventListener {
    STACKYARD_COMPONENT(MisfitHint)
public:
    static constexpr const char* kShownKey = "MisfitHintShown";

    Ref<SceneObject> panel;
    float seconds = 5.0f;
    int everyMisfitLevels = 3;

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
            .Field("seconds", &MisfitHint::seconds)
            .Field("everyMisfitLevels", &MisfitHint::everyMisfitLevels);
    }

private:
    Routine ShowFor(bool fadeIn);
    bool decided_ = false;
};

}  // namespace stackyard
