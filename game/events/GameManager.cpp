/*
 * Keeps one flag, isGameRunning, that gates the end of a level. StartGame raises it, and the first
 * LevelComplete or LevelFail to find it up lowers it and sends LevelDecided, so later calls do
 * nothing until the next start. LevelFailAtFrameEnd only records a pending loss, which
 * FrameEndFail turns into a LevelFail call in AfterRoutines. FinishTheGame lowers the flag without
 * sending an event.
 */
#include "game/events/GameManager.h"

#include "game/events/GameEvents.h"
#include "platform/scene/Engine.h"

namespace stackyard {

// Settles a rival's win once the frame's contacts and routines have all run.
class FrameEndFail : public EngineSystem {
public:
    void AfterRoutines(double /*frameTime*/) override {
        GameManager* game = game_.Get();
        if (game && game->failAtFrameEnd_) {
            // Cleared even when a win came first in the frame: LevelFail then finds isGameRunning
            // false and returns.
            game->failAtFrameEnd_ = false;
            game->LevelFail();
        }
    }
    Ref<GameManager> game_;
};

void GameManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        FrameEndFail* settle = engine().FindSystem<FrameEndFail>();
        (settle ? *settle : engine().AddSystem<FrameEndFail>()).game_ = this;
    }
    engine().application.targetFrameRate = 60;
    engine().application.neverSleep = true;
}

void GameManager::StartGame() {
    engine().log.Debug("Start Game");
    isGameRunning = true;
    failAtFrameEnd_ = false;
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::LevelStarted});
    engine().analytics->ProgressionEvent(ProgressionStatus::Start, "Start The Game");
}

void GameManager::LevelComplete() {
    if (!isGameRunning) {
        return;
    }
    engine().analytics->ProgressionEvent(ProgressionStatus::Complete, "Complate The Game");
    // Lowered before the send, so a listener that calls back in cannot decide the level twice.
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

void GameManager::LevelFailAtFrameEnd() {
    if (isGameRunning) {
        failAtFrameEnd_ = true;
    }
}

void GameManager::FinishTheGame() {
    isGameRunning = false;
}

}  // namespace stackyard
