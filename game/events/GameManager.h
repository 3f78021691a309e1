#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Holds whether a level is being played, and is the one place a level is won or lost.
class GameManager : public Component {
    STACKYARD_COMPONENT(GameManager)
public:
    bool isGameRunning = false;
    bool waitIOPlayer = false;
    int roadOpenCount = 0;
    bool handActive = false;

    void OnCreate() override;

    void StartGame();
    void LevelComplete();
    void LevelFail();
    // A rival's win: the level is lost at the end of the frame, unless the
    // player wins in the same frame (a dead heat goes to the player).
    void LevelFailAtFrameEnd();
    void FinishTheGame();

    static void Describe(Describer<GameManager>& d) {
        d.Field("isGameRunning", &GameManager::isGameRunning)
            .Field("waitIOPlayer", &GameManager::waitIOPlayer)
            .Field("roadOpenCount", &GameManager::roadOpenCount)
            .Field("handActive", &GameManager::handActive)
            .Operation("StartGame", &GameManager::StartGame)
            .Operation("LevelComplete", &GameManager::LevelComplete)
            .Operation("LevelFail", &GameManager::LevelFail)
            .Operation("FinishTheGame", &GameManager::FinishTheGame);
    }

private:
    friend class FrameEndFail;
    bool failAtFrameEnd_ = false;
};

}  // namespace stackyard
