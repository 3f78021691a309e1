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
// with the winning carrier's name and flag.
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
};

}  // namespace stackyard
