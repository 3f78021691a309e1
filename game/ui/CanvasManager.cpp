/*
 * Drives the game's canvas: game events become texts, visible widgets and the player's progress
 * bar, and button clicks become calls on the game and level managers. A delivery aims the bar at
 * the player's house, and OnFrame eases it there and then switches its own frame calls off. The
 * start button begins play at once or after a countdown. A decided level opens the finish panel,
 * unless a showcase is there to come first. Widgets are held by reference and looked up at use,
 * and the event handlers skip one that is gone.
 */
#include "game/ui/CanvasManager.h"

#include <algorithm>
#include <cmath>

#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/feedback/FeedbackManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CoinFlights.h"
#include "game/ui/FinishReport.h"
#include "game/ui/FinishShowcase.h"
#include "game/ui/HouseTally.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

namespace {
constexpr std::string_view kWidget = "a widget of the canvas";
constexpr float kFinishFadeSeconds = 2.0f;
constexpr float kBannerSeconds = 1.0f;
constexpr float kBannerPulseScale = 1.25f;
constexpr int kCountdownFrom = 3;
constexpr float kCountdownPop = 1.4f;  // each number pops in from this scale
// The bar closes its gap to the house's share within about this time, and
// never slower than kBarLeastSpeed a second, so it always arrives.
constexpr float kBarEaseSeconds = 0.15f;
constexpr float kBarLeastSpeed = 0.5f;
}  // namespace

// countdownText is the one widget not marked as required, because leaving it out is a valid
// choice: the start button then begins play without a countdown.
void CanvasManager::Describe(Describer<CanvasManager>& d) {
    d.Field("tapToPlayButton", &CanvasManager::tapToPlayButton)
        .Required(kWidget)
        .Field("nextLevelButton", &CanvasManager::nextLevelButton)
        .Required(kWidget)
        .Field("retryLevelButton", &CanvasManager::retryLevelButton)
        .Required(kWidget)
        .Field("tutorialRect", &CanvasManager::tutorialRect)
        .Required(kWidget)
        .Field("mainMenuRect", &CanvasManager::mainMenuRect)
        .Required(kWidget)
        .Field("inGameRect", &CanvasManager::inGameRect)
        .Required(kWidget)
        .Field("finishRect", &CanvasManager::finishRect)
        .Required(kWidget)
        .Field("handIcon", &CanvasManager::handIcon)
        .Required(kWidget)
        .Field("levelText", &CanvasManager::levelText)
        .Required(kWidget)
        .Field("coinText", &CanvasManager::coinText)
        .Required(kWidget)
        .Field("coinScreenText", &CanvasManager::coinScreenText)
        .Required(kWidget)
        .Field("finishInfoText", &CanvasManager::finishInfoText)
        .Required(kWidget)
        .Field("playerFillImage", &CanvasManager::playerFillImage)
        .Required(kWidget)
        .Field("goNextFloorText", &CanvasManager::goNextFloorText)
        .Required(kWidget)
        .Field("fillAreaTypeText", &CanvasManager::fillAreaTypeText)
        .Required(kWidget)
        .Field("countdownText", &CanvasManager::countdownText)
        .Field("countdownStepSeconds", &CanvasManager::countdownStepSeconds)
        .Operation("TapToPlayButtonClick", &CanvasManager::TapToPlayButtonClick)
        .Operation("NextLevel", &CanvasManager::NextLevel)
        .Operation("RestartGame", &CanvasManager::RestartGame);
}

void CanvasManager::OnCreate() {
    // A canvas that loses the claim destroys its object and does not listen, so each event is
    // answered by one canvas.
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        GameEvents::Of(engine()).Listen(*this);
    }
    if (SceneObject* menu = mainMenuRect.Get()) {
        menu->SetActiveFlag(true);
    }
    SetWantsFrameCalls(false);  // until the bar has somewhere to go
}

void CanvasManager::OnGameEvent(const GameEvent& event) {
    using Kind = GameEvent::Kind;
    switch (event.kind) {
        case Kind::LevelSpawned:
            if (Text* label = levelText.Get()) {
                // Levels count from 0 inside the game and from 1 on screen: level 0 reads "Level
                // 1".
                label->text = "Level " + std::to_string(event.level + 1);
            }
            // Zero also drops the house of the level before, so the bar cannot ease toward it.
            SetBar(0.0f);
            if (SceneObject* tutorial = tutorialRect.Get()) {
                tutorial->SetActiveFlag(true);
            }
            if (SceneObject* menu = mainMenuRect.Get()) {
                menu->SetActiveFlag(true);
            }
            break;
        case Kind::LevelStarted:
            if (const GameManager* game = scene().TheOne<GameManager>(); game && game->handActive) {
                if (SceneObject* hand = handIcon.Get()) {
                    hand->SetActiveFlag(true);
                }
            }
            break;
        case Kind::GateShown:
            if (Text* caption = fillAreaTypeText.Get()) {
                const LevelManager* levels = scene().TheOne<LevelManager>();
                // A paint gate reads "Paint" whatever the level. Otherwise the level's parity
                // decides: level 1 gives "BUILDING", level 2 gives "ROOF", and so does a scene
                // without a LevelManager.
                const bool odd = levels && levels->level % 2 != 0;
                caption->text = event.paint ? "Paint" : odd ? "BUILDING" : "ROOF";
            }
            break;
        case Kind::PlayerJoined:
            if (Text* banner = goNextFloorText.Get()) {
                banner->sceneObject().SetActiveFlag(false);
            }
            break;
        case Kind::BalanceShown:
            ShowBalance(event.coins);
            break;
        case Kind::PieceDelivered:
            // Other carriers deliver through the same event, but the bar follows the player alone.
            if (event.byPlayer) {
                AimBar(event.carrier);
            }
            break;
        case Kind::GateFilled:
            if (event.byPlayer) {
                // Jumps to full and cancels any easing still under way, rather than waiting for
                // the house's share to catch up.
                SetBar(1.0f);
            }
            break;
        case Kind::LevelDecided:
            // A showcase of the deciding house comes first; it opens the panel.
            if (!scene().TheOne<FinishShowcase>()) {
                OpenFinishRect(event.won);
            }
            break;
        default:
            break;
    }
}

void CanvasManager::ShowBalance(int balance) {
    const std::string shown = std::to_string(balance) + "$";
    // The counter in play counts up as coins land; it writes the label.
    if (CoinFlights* flights = scene().TheOne<CoinFlights>(); flights && flights->counter) {
        flights->ShowBalance(balance);
    } else if (RichText* label = coinText.Get()) {
        label->text = shown;
    }
    // This label takes the new balance at once, even while the counter in play is still counting
    // up to it.
    if (Text* label = coinScreenText.Get()) {
        label->text = shown;
    }
}

void CanvasManager::AimBar(const SceneObject* carrier) {
    const PlayerDisplay* player = carrier ? carrier->FindComponent<PlayerDisplay>() : nullptr;
    // A carrier with no gate at the moment leaves the last house in place, so the bar still has
    // something to read.
    if (player && player->myGate) {
        barHouse_ = player->myGate;
    }
    // The piece shows once the step is over: the bar reads the house next frame.
    barAimed_ = true;
    SetWantsFrameCalls(true);
}

void CanvasManager::OnFrame() {
    Image* bar = playerFillImage.Get();
    const GateDisplay* house = barHouse_.Get();
    // Besides a missing widget or house, this catches a SetBar made while the bar was easing: it
    // clears the aim but leaves frame calls on, and the next frame ends them here.
    if (!bar || !house || !barAimed_) {
        SetWantsFrameCalls(false);
        return;
    }
    // Once full it stays full: a delivery that won the level does not take it back.
    const float target = bar->fillFraction >= 1.0f ? 1.0f : HouseTally::Of(*house).share();
    const float gap = target - bar->fillFraction;
    const float dt = static_cast<float>(engine().time.frameTime);
    // The first term slows down as the gap closes, the second is the floor. At a frame of 0.015 s,
    // a gap of 0.6 moves by 0.06, while a gap of 0.05 would move by 0.005 and is raised to 0.0075.
    // The floor takes over below a gap of 0.075.
    const float step = std::max(std::abs(gap) * dt / kBarEaseSeconds, kBarLeastSpeed * dt);
    // Landing exactly on the target avoids overshooting and swinging back. A frame of 0.15 s or
    // longer covers the whole gap in one step.
    if (std::abs(gap) <= step) {
        bar->fillFraction = target;
        barAimed_ = false;
        SetWantsFrameCalls(false);
    } else {
        // The sign comes from the gap, so the bar also falls when the house now aimed at has a
        // smaller share than the bar shows.
        bar->fillFraction += std::copysign(step, gap);
    }
}

// Sets the bar at once and cancels any easing. A fraction of 0 also forgets the house; a full bar
// keeps it. The exact comparison works because the callers pass the literals 0 and 1.
void CanvasManager::SetBar(float fraction) {
    if (Image* bar = playerFillImage.Get()) {
        bar->fillFraction = fraction;
    }
    barAimed_ = false;
    if (fraction == 0.0f) {
        barHouse_ = nullptr;
    }
}

void CanvasManager::CheckAuthored(AuthoredCheck& check) const {
    // Written as a negated "greater than" so that a NaN is reported too, which a plain "<= 0"
    // would let through.
    if (countdownText && !(countdownStepSeconds > 0.0f)) {
        check.Error("countdownStepSeconds must be greater than 0 when there is a countdown");
    }
    if (const SceneObject* finish = finishRect.Get();
        finish && !finish->FindComponent<FadeGroup>()) {
        check.Error("finishRect needs a FadeGroup for its fade");
    }
}

void CanvasManager::TapToPlayButtonClick() {
    if (SceneObject* tutorial = tutorialRect.Get()) {
        tutorial->SetActiveFlag(false);
    }
    // Further clicks during the count are dropped here; otherwise each would start a countdown of
    // its own and StartGame would be called more than once.
    if (countingDown_) {
        return;
    }
    if (countdownText) {
        StartRoutine(Countdown());
        return;
    }
    StartWithoutCountdown();
}

void CanvasManager::StartWithoutCountdown() {
    if (SceneObject* tutorial = tutorialRect.Get()) {
        tutorial->SetActiveFlag(false);
    }
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->StartGame();
    }
}

// Shows 3, 2, 1 and "GO", one step each, and starts the game as "GO" appears. With a step of 1
// second, play starts after 3 seconds and the label hides after 4. Expects countdownText to be
// set, which the click handler tests before starting it.
Routine CanvasManager::Countdown() {
    Ref<Text> label = countdownText;
    countingDown_ = true;
    label->sceneObject().SetActiveFlag(true);
    for (int n = kCountdownFrom; n >= 1; --n) {
        // The label can be destroyed while the routine waits, so it is tested again after each
        // wait. Leaving here clears the flag first, or the start button would stay dead; the game
        // is not started.
        if (!label) {
            countingDown_ = false;
            co_return;
        }
        label->text = std::to_string(n);
        if (FeedbackManager* feedback = scene().TheOne<FeedbackManager>()) {
            feedback->CountdownBeep(false);
        }
        label->sceneObject().transform.SetLocalScale(glm::vec3(kCountdownPop));
        // The pop takes half a step, so the number rests at full size for the other half before
        // the next one replaces it.
        engine().tweens.LocalScale(label->sceneObject(), glm::vec3(1.0f),
                                   countdownStepSeconds * 0.5f);
        co_await WaitSeconds{countdownStepSeconds};
    }
    countingDown_ = false;
    if (!label) {
        co_return;
    }
    label->text = "GO";
    if (FeedbackManager* feedback = scene().TheOne<FeedbackManager>()) {
        feedback->CountdownBeep(true);
    }
    label->sceneObject().transform.SetLocalScale(glm::vec3(kCountdownPop));
    engine().tweens.LocalScale(label->sceneObject(), glm::vec3(1.0f), countdownStepSeconds * 0.5f);
    // Reached only while the label still exists; the wait after it just keeps "GO" on screen and
    // does not delay play.
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->StartGame();
    }
    co_await WaitSeconds{countdownStepSeconds};
    if (label) {
        label->sceneObject().SetActiveFlag(false);
    }
}

void CanvasManager::NextLevel() {
    LevelManager* levels = scene().TheOne<LevelManager>();
    if (!levels) {
        return;
    }
    // The advance has to come before the spawn, so that the spawn works from the new level number.
    // RestartGame leaves the advance out and so plays the same level again.
    levels->AdvanceLevel();
    levels->SpawnLevel();
}

void CanvasManager::RestartGame() {
    if (LevelManager* levels = scene().TheOne<LevelManager>()) {
        levels->SpawnLevel();
    }
}

void CanvasManager::OpenFinishRect(bool isSuccess) {
    if (Text* banner = goNextFloorText.Get()) {
        banner->sceneObject().SetActiveFlag(false);
    }
    if (Text* info = finishInfoText.Get()) {
        info->text = isSuccess ? "Congratulations" : "Fail";
    }
    // The two buttons get opposite flags, so a win offers only the next level and a loss only the
    // retry.
    if (SceneObject* retry = retryLevelButton.Get()) {
        retry->SetActiveFlag(!isSuccess);
    }
    if (SceneObject* next = nextLevelButton.Get()) {
        next->SetActiveFlag(isSuccess);
    }
    if (SceneObject* inGame = inGameRect.Get()) {
        inGame->SetActiveFlag(false);
    }
    if (SceneObject* finish = finishRect.Get()) {
        // A panel without a FadeGroup still opens, just without the fade.
        if (FadeGroup* group = finish->FindComponent<FadeGroup>()) {
            TweenAlpha(engine().tweens, *group, 1.0f, kFinishFadeSeconds);
        }
        finish->SetActiveFlag(true);
    }
    // The report is optional and is looked for on the canvas's own object.
    if (FinishReport* report = FindComponent<FinishReport>()) {
        report->Show(isSuccess);
    }
}

// Grows the banner from nothing in a second, then pulses it between 1 and 1.25 times its size, two
// seconds a cycle. It never hides the banner itself: a joining player or the finish panel does,
// and the routine ends when it sees that.
Routine CanvasManager::OpenNextFloorText() {
    Ref<Text> banner = goNextFloorText;
    if (!banner) {
        co_return;
    }
    SceneObject& object = banner->sceneObject();
    object.transform.SetLocalScale(glm::vec3(0.0f));
    object.SetActiveFlag(true);
    co_await engine().tweens.LocalScale(object, glm::vec3(1.0f), kBannerSeconds);
    for (;;) {
        GameManager* game = scene().TheOne<GameManager>();
        // Tested once a cycle, so the pulse can run on for up to two seconds after the banner is
        // hidden or the game stops.
        if (!banner || !game || !game->isGameRunning || !banner->sceneObject().activeFlag()) {
            co_return;
        }
        co_await engine().tweens.LocalScale(banner->sceneObject(), glm::vec3(kBannerPulseScale),
                                            kBannerSeconds);
        // The banner may have been destroyed during the tween, and the next line reads through it.
        if (!banner) {
            co_return;
        }
        co_await engine().tweens.LocalScale(banner->sceneObject(), glm::vec3(1.0f), kBannerSeconds);
    }
}

}  // namespace stackyard
