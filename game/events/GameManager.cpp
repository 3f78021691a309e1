#include "game/events/GameManager.h"

#include "game/events/GameEvents.h"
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
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::LevelStarted});
    engine().analytics->ProgressionEvent(ProgressionStatus::Start, "Start The Game");
}

void GameManager::LevelComplete() {
    if (!isGameRunning) {
        return;
    }
    engine().analytics->ProgressionEvent(ProgressionStatus::Complete, "Complate The Game");
    isGameRunning = false;
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::LevelDecided, .won = true});
}

void GameManager::LevelFail() {
    if (!isGameRunning) {
        return;
    }
    engine().analytics->ProgressionEvent(ProgressionStatus::Fail, "Fail The Game");
    isGameRunning = false;
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::LevelDecided, .won = false});
}

void GameManager::FinishTheGame() {
    isGameRunning = false;
}

}  // namespace stackyard
