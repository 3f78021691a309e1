#include "game/ui/VersusMode.h"

#include <string>

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/FinishShowcase.h"
#include "game/ui/IoCanvasManager.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// A material gate is full when every piece is placed; a paint gate when no
// shown piece is left unpainted.
bool GateComplete(const GateDisplay& gate) {
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        if (!gate.paint && !piece->activeFlag()) {
            return false;
        }
        if (gate.paint && piece->activeFlag()) {
            const PropTyper* typing = piece->FindComponent<PropTyper>();
            if (typing && !typing->painted) {
                return false;
            }
        }
    }
    return true;
}

// The opponent that decided a lost level: the first whose gate is full, else
// (the finish checkpoint decided it) the one on the highest floor, the finish
// lying beyond the last floor. Ties go to the earlier carrier.
EnemyDisplay* WinningOpponent(const LevelManager& levels) {
    EnemyDisplay* highest = nullptr;
    for (const Ref<SceneObject>& entry : levels.personList) {
        EnemyDisplay* opponent = entry ? entry->FindComponent<EnemyDisplay>() : nullptr;
        if (!opponent) {
            continue;
        }
        if (const GateDisplay* gate = opponent->myGate.Get(); gate && GateComplete(*gate)) {
            return opponent;
        }
        if (!highest || opponent->myFloor > highest->myFloor) {
            highest = opponent;
        }
    }
    return highest;
}

}  // namespace

void VersusMode::TapToPlay() {
    IoCanvasManager* canvas = scene().TheOne<IoCanvasManager>();
    if (!versus || !canvas) {
        StartPlay();
        return;
    }
    if (counting) {
        return;  // a second tap during the countdown changes nothing
    }
    counting = true;
    racing = false;
    // The winner panel of the race before hid the in-game panel; this race
    // shows its wait and countdown there again.
    if (SceneObject* winner = canvas->finishRect.Get()) {
        winner->SetActiveFlag(false);
    }
    heldFinish_ = nullptr;
    if (SceneObject* inGame = canvas->inGameRect.Get()) {
        inGame->SetActiveFlag(true);
    }
    // As a tap to play does on the main canvas: the tutorial panel goes at the
    // tap, not at GO, so its hint is not read over the wait and the count.
    if (CanvasManager* main = scene().TheOne<CanvasManager>()) {
        if (SceneObject* tutorial = main->tutorialRect.Get()) {
            tutorial->SetActiveFlag(false);
        }
    }
    StartRoutine(CountThenPlay(canvas));
}

void VersusMode::PlayVersus() {
    if (counting || racing || entering_) {
        return;  // a race is on its way already
    }
    GameManager* game = scene().TheOne<GameManager>();
    if (game && game->isGameRunning) {
        return;
    }
    SceneObject* overlay = versusCanvas.Get();
    if (!overlay) {
        TapToPlay();  // nothing to race on: the ordinary game
        return;
    }
    oneRace_ = oneRace_ || !versus;
    versus = true;
    entering_ = true;
    overlay->SetActiveFlag(true);
    StartRoutine(EnterRace());
}

Routine VersusMode::EnterRace() {
    // The canvas comes to life with its object and shows its start panel at
    // its first frame, the first time only: the race waits for READY.
    for (;;) {
        const SceneObject* overlay = versusCanvas.Get();
        if (!overlay || !overlay->activeInTree()) {
            entering_ = false;
            co_return;
        }
        const IoCanvasManager* canvas = scene().TheOne<IoCanvasManager>();
        const SceneObject* start = canvas ? canvas->startRect.Get() : nullptr;
        if (canvas && canvas->nickWrited && !(start && start->activeInTree())) {
            break;
        }
        co_await NextFrame{};
    }
    entering_ = false;
    TapToPlay();
}

void VersusMode::EndVersusRun() {
    if (!oneRace_ || entering_ || counting || racing || heldFinish_) {
        return;
    }
    const IoCanvasManager* canvas = scene().TheOne<IoCanvasManager>();
    const SceneObject* winner = canvas ? canvas->finishRect.Get() : nullptr;
    if (winner && winner->activeInTree()) {
        return;
    }
    oneRace_ = false;
    versus = false;
    if (SceneObject* overlay = versusCanvas.Get()) {
        overlay->SetActiveFlag(false);
    }
}

Routine VersusMode::CountThenPlay(Ref<IoCanvasManager> canvas) {
    RoutineHandle wait = canvas->StartRoutine(canvas->WaitingForOppenent());
    // The canvas lowers waitIOPlayer at "GO !"; a wait that was cut short (its
    // canvas hidden or gone) starts play as well, so a race never hangs.
    for (;;) {
        GameManager* game = scene().TheOne<GameManager>();
        if (!wait.IsRunning() || !game || !game->waitIOPlayer) {
            break;
        }
        co_await NextFrame{};
    }
    counting = false;
    StartPlay();
    racing = true;
}

void VersusMode::StartPlay() {
    if (CanvasManager* canvas = scene().TheOne<CanvasManager>()) {
        // The versus overlay counted down already; without it the canvas does.
        versus ? canvas->StartWithoutCountdown() : canvas->TapToPlayButtonClick();
    } else if (GameManager* game = scene().TheOne<GameManager>()) {
        game->StartGame();
    }
}

void VersusMode::OnFrame() {
    ReturnHeldFinish();
    EndVersusRun();
    if (!racing) {
        return;
    }
    GameManager* game = scene().TheOne<GameManager>();
    if (game && game->isGameRunning) {
        return;
    }
    // The deciding house is on show first; the finish panel comes after it.
    if (const FinishShowcase* showcase = scene().TheOne<FinishShowcase>();
        showcase && showcase->holding()) {
        return;
    }
    racing = false;
    // The flag also falls without an outcome (a spawn, FinishTheGame); only
    // the main canvas's finish panel tells a decided level, and its next-level
    // button a won one.
    CanvasManager* canvas = scene().TheOne<CanvasManager>();
    SceneObject* finish = canvas ? canvas->finishRect.Get() : nullptr;
    if (!finish || !finish->activeFlag()) {
        return;
    }
    SceneObject* next = canvas->nextLevelButton.Get();
    ShowWinner(next && next->activeFlag());
}

void VersusMode::ShowWinner(bool playerWon) {
    IoCanvasManager* canvas = scene().TheOne<IoCanvasManager>();
    LevelManager* levels = scene().TheOne<LevelManager>();
    if (!canvas) {
        return;
    }
    std::string name;
    if (playerWon) {
        if (PlayerDisplay* player = levels ? levels->_player.Get() : nullptr) {
            name = player->sceneObject().name;
        }
    } else if (EnemyDisplay* opponent = levels ? WinningOpponent(*levels) : nullptr) {
        name = opponent->sceneObject().name;
    }
    canvas->OpenFinishRect(playerWon, name, playerWon ? playerFlag : opponentFlag);
    const SceneObject* winner = canvas->finishRect.Get();
    CanvasManager* main = scene().TheOne<CanvasManager>();
    SceneObject* finish = main ? main->finishRect.Get() : nullptr;
    if (winner && winner->activeInTree() && finish && finish->activeFlag()) {
        finish->SetActiveFlag(false);
        heldFinish_ = finish;
        heldLevel_ = levels && !levels->levelList.empty() ? levels->levelList.front() : nullptr;
    }
}

void VersusMode::ReturnHeldFinish() {
    SceneObject* finish = heldFinish_.Get();
    if (!finish) {
        return;
    }
    IoCanvasManager* canvas = scene().TheOne<IoCanvasManager>();
    const SceneObject* winner = canvas ? canvas->finishRect.Get() : nullptr;
    if (winner && winner->activeInTree()) {
        return;
    }
    heldFinish_ = nullptr;
    // Play started again from the versus canvas's own buttons: the level is
    // no longer decided, so its finish panel stays closed.
    // The level spawned anew meanwhile: nothing is decided any more.
    const GameManager* game = scene().TheOne<GameManager>();
    const bool sameLevel = heldLevel_ || !heldLevel_.anchor();
    if ((!game || !game->isGameRunning) && sameLevel) {
        finish->SetActiveFlag(true);
    }
}

}  // namespace stackyard
