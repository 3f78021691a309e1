#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"

namespace stackyard {

class IoCanvasManager;

// Runs a level as a head-to-head race on the versus canvas. Bind the
// tap-to-play button to TapToPlay in place of the main canvas's
// TapToPlayButtonClick: with `versus` off (or no versus canvas) it starts play
// at once, as the main canvas would; with it on, play starts at the end of the
// versus canvas's wait and countdown, and the outcome opens its winner panel
// with the winning carrier's name and flag. One finish panel shows at a time:
// the main canvas's waits under the winner panel and comes back when that one
// is closed. Every race shows the versus canvas's in-game panel (the wait,
// the countdown, the race bars) again.
class VersusMode : public Component {
    STACKYARD_COMPONENT(VersusMode)
public:
    bool versus = false;
    // The flags the winner panel shows for the player and for an opponent.
    Ref<Image> playerFlag;
    Ref<Image> opponentFlag;
    // The wait and countdown are running.
    bool counting = false;
    // A race this component started is running; its outcome is awaited.
    bool racing = false;

    void OnFrame() override;

    void TapToPlay();

    static void Describe(Describer<VersusMode>& d) {
        d.Field("versus", &VersusMode::versus)
            .Field("playerFlag", &VersusMode::playerFlag)
            .Field("opponentFlag", &VersusMode::opponentFlag)
            .Field("counting", &VersusMode::counting)
            .Field("racing", &VersusMode::racing)
            .Operation("TapToPlay", &VersusMode::TapToPlay);
    }

private:
    Routine CountThenPlay(Ref<IoCanvasManager> canvas);
    void StartPlay();
    void ShowWinner(bool playerWon);
    // Brings back the main finish panel once the winner panel has closed.
    void ReturnHeldFinish();

    // The main canvas's finish panel, hidden while the winner panel shows.
    Ref<SceneObject> heldFinish_;
    // The level it tells of; once that level is gone, so is its finish.
    Ref<SceneObject> heldLevel_;
};

}  // namespace stackyard
