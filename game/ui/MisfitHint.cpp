#include "game/ui/MisfitHint.h"

#include "game/events/GameManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

namespace {

constexpr float kFadeSeconds = 0.25f;

}  // namespace

void MisfitHint::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        GameEvents::Of(engine()).Listen(*this);
    }
}

void MisfitHint::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::CoinsEarned) {
        Misfit();
    }
}

void MisfitHint::CheckAuthored(AuthoredCheck& check) const {
    type().CheckRequired(*this, check);
    if (!(seconds > 0.0f)) {
        check.Error("seconds must be greater than 0");
    }
}

void MisfitHint::Misfit() {
    if (!panel || engine().store->GetInt(kShownKey) != 0) {
        return;
    }
    engine().store->SetInt(kShownKey, 1);
    StopAllRoutines();
    StartRoutine(ShowFor());
}

Routine MisfitHint::ShowFor() {
    Ref<SceneObject> card = panel;
    if (FadeGroup* group = card->FindComponent<FadeGroup>()) {
        group->alpha = 0.0f;
        TweenAlpha(engine().tweens, *group, 1.0f, kFadeSeconds);
    }
    card->SetActiveFlag(true);
    co_await WaitSeconds{seconds};
    if (card) {
        card->SetActiveFlag(false);
    }
}

void MisfitHint::OnFrame() {
    SceneObject* card = panel.Get();
    const GameManager* game = scene().TheOne<GameManager>();
    if (card && card->activeFlag() && (!game || !game->isGameRunning)) {
        StopAllRoutines();
        card->SetActiveFlag(false);
    }
}

}  // namespace stackyard
