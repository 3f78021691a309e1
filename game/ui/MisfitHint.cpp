/*
 * Shows the hint card when coins are earned before the level is decided. OnGameEvent filters the
 * events, Misfit decides whether the card is still wanted, and ShowFor times it. OnFrame takes the
 * card down early when play stops. Only the instance that claims the single place listens to
 * events.
 */
#include "game/ui/MisfitHint.h"

#include "game/events/GameManager.h"
#include "game/materials/LevelRegistry.h"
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
    if (event.kind == GameEvent::Kind::LevelSpawned ||
        event.kind == GameEvent::Kind::LevelStarted) {
        decided_ = false;
    } else if (event.kind == GameEvent::Kind::LevelDecided) {
        decided_ = true;
    }
    // Coins are paid for the player's misfits alone; the rule is no use once
    // the level is decided.
    if (event.kind == GameEvent::Kind::CoinsEarned && !decided_) {
        Misfit();
    }
}

void MisfitHint::CheckAuthored(AuthoredCheck& check) const {
    if (!(seconds > 0.0f)) {
        check.Error("seconds must be greater than 0");
    }
    if (everyMisfitLevels < 0) {
        check.Error("everyMisfitLevels must not be negative");
    }
}

void MisfitHint::Misfit() {
    if (!panel) {
        return;
    }
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    // With the default of 3, levels 0, 1 and 2 count as learning; 0 leaves just the one showing
    // the store allows. Without a registry no level counts.
    const bool learning = levels && levels->level < everyMisfitLevels;
    const bool shownBefore = engine().store->GetInt(kShownKey) != 0;
    if (shownBefore && !learning) {
        return;
    }
    if (!shownBefore) {
        engine().store->SetInt(kShownKey, 1);
    }
    // Read before the restart, so a card already up is not faded in again. Stopping the old
    // routine cancels its pending hide: with 5 seconds, misfits at 0 and 3 s hide the card at 8 s,
    // not at 5.
    const bool showing = panel->activeFlag();
    StopAllRoutines();
    StartRoutine(ShowFor(!showing));
}

Routine MisfitHint::ShowFor(bool fadeIn) {
    Ref<SceneObject> card = panel;
    if (FadeGroup* group = fadeIn ? card->FindComponent<FadeGroup>() : nullptr) {
        group->alpha = 0.0f;
        TweenAlpha(engine().tweens, *group, 1.0f, kFadeSeconds);
    }
    card->SetActiveFlag(true);
    co_await WaitSeconds{seconds};
    // The card may have been destroyed during the wait, so the reference is tested again.
    if (card) {
        card->SetActiveFlag(false);
    }
}

void MisfitHint::OnFrame() {
    SceneObject* card = panel.Get();
    const GameManager* game = scene().TheOne<GameManager>();
    if (card && card->activeFlag() && (!game || !game->isGameRunning)) {
        // The timer is stopped along with the card, so no old routine is left to hide a later
        // showing.
        StopAllRoutines();
        card->SetActiveFlag(false);
    }
}

}  // namespace stackyard
