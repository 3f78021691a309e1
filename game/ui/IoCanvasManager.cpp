/*
 * Runs the versus canvas: WaitingForOppenent plays a wait of random length and awaits TimeCounter
 * for the countdown, and OpenFinishRect swaps the in-game panel for the winner's. The wait is
 * purely timed; no opponent is looked up in it. The game manager is reached through the scene at
 * the moment of use, and a missing one turns the action into nothing. Only the instance that
 * claims the single place in OnCreate is kept across scenes.
 */
#include "game/ui/IoCanvasManager.h"

#include <utility>

#include "game/events/GameManager.h"
#include "game/feedback/FeedbackManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

namespace {
// Required are only the widgets the operations use; the others are the canvas's own.
constexpr std::string_view kWidget = "a widget of the versus canvas";
constexpr float kFinishFadeSeconds = 2.0f;
constexpr double kDotSeconds = 0.3;
constexpr double kCountSeconds = 0.5;
constexpr double kGoShownSeconds = 0.5;
constexpr int kCountFrom = 3;
// Dot cycles are drawn from 1 to 4 at every pass.
constexpr int kLeastDraw = 1;
constexpr int kDrawBound = 5;
constexpr const char* kDots[] = {"Waiting For Oppenent.", "Waiting For Oppenent..",
                                 "Waiting For Oppenent..."};

// The flag is how the rest of the game learns of the wait; without a game manager the call does
// nothing.
void SetWaiting(const Scene& scene, bool waiting) {
    if (GameManager* game = scene.TheOne<GameManager>()) {
        game->waitIOPlayer = waiting;
    }
}
}  // namespace

void IoCanvasManager::Describe(Describer<IoCanvasManager>& d) {
    d.Field("flagsImageList", &IoCanvasManager::flagsImageList)
        .Field("nickList", &IoCanvasManager::nickList)
        .Field("countryDropDown", &IoCanvasManager::countryDropDown)
        .Field("mainMenuRect", &IoCanvasManager::mainMenuRect)
        .Field("startRect", &IoCanvasManager::startRect)
        .Required(kWidget)
        .Field("inGameRect", &IoCanvasManager::inGameRect)
        .Required(kWidget)
        .Field("finishRect", &IoCanvasManager::finishRect)
        .Required(kWidget)
        .Field("tapToPlayButton", &IoCanvasManager::tapToPlayButton)
        .Field("nextLevelButton", &IoCanvasManager::nextLevelButton)
        .Required(kWidget)
        .Field("retryLevelButton", &IoCanvasManager::retryLevelButton)
        .Required(kWidget)
        .Field("winnerPlayerFlag", &IoCanvasManager::winnerPlayerFlag)
        .Required(kWidget)
        .Field("playerSlider", &IoCanvasManager::playerSlider)
        .Field("enemySlider", &IoCanvasManager::enemySlider)
        .Field("enemySlider02", &IoCanvasManager::enemySlider02)
        .Field("sensivitySlider", &IoCanvasManager::sensivitySlider)
        .Field("levelText", &IoCanvasManager::levelText)
        .Field("coinText", &IoCanvasManager::coinText)
        .Field("nickInputFieldText", &IoCanvasManager::nickInputFieldText)
        .Field("finishInfoText", &IoCanvasManager::finishInfoText)
        .Required(kWidget)
        .Field("waitText", &IoCanvasManager::waitText)
        .Required(kWidget)
        .Field("sensivitySliderText", &IoCanvasManager::sensivitySliderText)
        .Field("winnerName", &IoCanvasManager::winnerName)
        .Required(kWidget)
        .Field("nickWrited", &IoCanvasManager::nickWrited)
        .Operation("NextLevel", &IoCanvasManager::NextLevel)
        .Operation("RestartGame", &IoCanvasManager::RestartGame);
}

void IoCanvasManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        // A duplicate goes at the end of the frame; marking it kept would keep
        // the whole tree it sits in, which is not what survives a scene change.
        scene().Destroy(sceneObject());
        return;
    }
    scene().KeepAcrossScenes(sceneObject());
}

void IoCanvasManager::OnFirstFrame() {
    // nickWrited is also an authored field: set beforehand, it keeps the start panel from being
    // opened here. Otherwise it is raised on the first frame, whether or not there is a panel to
    // open.
    if (nickWrited) {
        return;
    }
    if (SceneObject* start = startRect.Get()) {
        start->SetActiveFlag(true);
    }
    nickWrited = true;
}

void IoCanvasManager::CheckAuthored(AuthoredCheck& check) const {
    // Only a finishRect that is set is examined here; that it must be set is declared in Describe.
    if (const SceneObject* finish = finishRect.Get();
        finish && !finish->FindComponent<FadeGroup>()) {
        check.Error("finishRect needs a FadeGroup for its fade");
    }
}

void IoCanvasManager::NextLevel() {
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->StartGame();
    }
}

// Makes the same call as NextLevel: neither button picks a level here, that is left to the game
// manager.
void IoCanvasManager::RestartGame() {
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->StartGame();
    }
}

void IoCanvasManager::OpenFinishRect(bool /*isSuccess*/, const std::string& playerName,
                                     Ref<Image> playerImage) {
    // The buttons do not depend on the outcome: retry is hidden and next is shown whoever won.
    if (SceneObject* retry = retryLevelButton.Get()) {
        retry->SetActiveFlag(false);
    }
    if (SceneObject* next = nextLevelButton.Get()) {
        next->SetActiveFlag(true);
    }
    if (Text* info = finishInfoText.Get()) {
        info->text = "Winner";
    }
    if (Text* name = winnerName.Get()) {
        name->text = playerName;
    }
    if (Image* flag = winnerPlayerFlag.Get()) {
        // Without a picture the flag keeps the sprite it already had.
        if (Image* picture = playerImage.Get()) {
            flag->sprite = picture->sprite;
        }
    }
    if (SceneObject* inGame = inGameRect.Get()) {
        inGame->SetActiveFlag(false);
    }
    if (SceneObject* finish = finishRect.Get()) {
        if (FadeGroup* group = finish->FindComponent<FadeGroup>()) {
            TweenAlpha(engine().tweens, *group, 1.0f, kFinishFadeSeconds);
        }
        finish->SetActiveFlag(true);
    }
}

void IoCanvasManager::SetWaitText(const std::string& shown) {
    if (Text* label = waitText.Get()) {
        label->text = shown;
    }
}

Routine IoCanvasManager::WaitingForOppenent() {
    // Raised before the first suspension, so the wait is already on when the caller gets control
    // back. This routine lowers it only once the countdown is over, so it has to run that far.
    SetWaiting(scene(), true);
    if (Text* label = waitText.Get()) {
        label->sceneObject().SetActiveFlag(true);
    }
    int cycles = 0;
    // The limit is drawn anew at each pass, not once. The first pass always runs, since 0 is below
    // even the least draw of 1; after four passes the largest draw, 4, no longer exceeds the
    // count. That makes 1 to 4 cycles of three texts, about 0.9 s each.
    while (cycles < engine().random.Range(kLeastDraw, kDrawBound)) {
        co_await NextPhysicsStep{};
        for (const char* dots : kDots) {
            SetWaitText(dots);
            co_await WaitSeconds{kDotSeconds};
        }
        ++cycles;
    }
    // Awaited, not just started, so the waiting flag stays up until "GO !" is on the label. The
    // flag then drops at once, while the text stays for another half second.
    co_await TimeCounter();
    SetWaiting(scene(), false);
    co_await WaitSeconds{kGoShownSeconds};
    // Looked up again instead of being held from the start, because the label may have gone during
    // the waits.
    if (Text* label = waitText.Get()) {
        label->sceneObject().SetActiveFlag(false);
    }
}

Routine IoCanvasManager::TimeCounter() {
    // Counted from the start, 3 shows at 0 s, 2 at 0.5 s, 1 at 1 s and "GO !" at 2 s.
    for (int count = kCountFrom; count > 0; --count) {
        SetWaitText(std::to_string(count));
        engine().haptics->HeavyImpact();
        // Feedback is optional and is fetched at each step, so no pointer to it is held across a
        // wait. The argument tells the number beeps (false) from the final one (true).
        if (FeedbackManager* feedback = scene().TheOne<FeedbackManager>()) {
            feedback->CountdownBeep(false);
        }
        co_await WaitSeconds{kCountSeconds};
    }
    // This second wait after the loop is what holds the 1 for a full second.
    co_await WaitSeconds{kCountSeconds};
    // The routine ends with this text still showing; hiding the label is left to whoever awaited
    // it.
    SetWaitText("GO !");
    engine().haptics->HeavyImpact();
    if (FeedbackManager* feedback = scene().TheOne<FeedbackManager>()) {
        feedback->CountdownBeep(true);
    }
}

}  // namespace stackyard
