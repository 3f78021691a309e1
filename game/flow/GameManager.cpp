/*
 * Keeps the running flag and carries out the start and the end of a level. StartGame raises the
 * flag; LevelComplete and LevelFail act while it is up and lower it, then trigger feedback and
 * open the finish panel with the matching result. Feedback, canvas and player are looked up when
 * needed and skipped if absent.
 */
#include "game/flow/GameManager.h"

#include "game/carriers/PlayerDisplay.h"
#include "game/feedback/FeedbackManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CanvasManager.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void GameManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    }
    engine().application.targetFrameRate = 60;
    engine().application.neverSleep = true;
}

void GameManager::StartGame() {
    engine().log.Debug("Start Game");
    isGameRunning = true;
    if (handActive) {
        if (CanvasManager* canvas = scene().TheOne<CanvasManager>()) {
            if (SceneObject* hand = canvas->handIcon.Get()) {
                hand->SetActiveFlag(true);
            }
        }
    }
    engine().analytics->ProgressionEvent(ProgressionStatus::Start, "Start The Game");
}

void GameManager::LevelComplete() {
    // Makes the first outcome final: a second overlap with the finish, or a fail after a win,
    // reports no event and opens no panel.
    if (!isGameRunning) {
        return;
    }
    engine().analytics->ProgressionEvent(ProgressionStatus::Complete, "Complate The Game");
    // Lowered before the effects run, so anything they call already sees the level as over.
    isGameRunning = false;
    if (FeedbackManager* feedback = scene().TheOne<FeedbackManager>()) {
        feedback->Won();
    }
    if (CanvasManager* canvas = scene().TheOne<CanvasManager>()) {
        canvas->OpenFinishRect(true);
    }
    if (LevelManager* levels = scene().TheOne<LevelManager>()) {
        if (PlayerDisplay* player = levels->_player.Get()) {
            if (SceneObject* confetti = player->confettiVfx.Get()) {
                confetti->SetActiveFlag(true);
            }
        }
    }
}

void GameManager::LevelFail() {
    if (!isGameRunning) {
        return;
    }
    engine().analytics->ProgressionEvent(ProgressionStatus::Fail, "Fail The Game");
    isGameRunning = false;
    if (FeedbackManager* feedback = scene().TheOne<FeedbackManager>()) {
        feedback->Lost();
    }
    if (CanvasManager* canvas = scene().TheOne<CanvasManager>()) {
        canvas->OpenFinishRect(false);
    }
}

// Stops play without an outcome: no analytics event, feedback or panel.
void GameManager::FinishTheGame() {
    isGameRunning = false;
}

}  // namespace stackyard
