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
//
// PlayVersus is the menu's way into one race of that kind when `versus` is
// off: it brings up the versus canvas (`versusCanvas`; its start panel the
// first time, READY closing it), runs that race, and once its winner panel is
// closed puts the canvas away and `versus` back off, so the next tap to play
// is the ordinary game again.
class VersusMode : public Component {
    STACKYARD_COMPONENT(VersusMode)
public:
    bool versus = false;
    // The flags the winner panel shows for the player and for an opponent.
    Ref<Image> playerFlag;
    Ref<Image> opponentFlag;
    // The versus canvas's object, shown for a race PlayVersus starts.
    Ref<SceneObject> versusCanvas;
    // The wait and countdown are running.
    bool counting = false;
    // A race this component started is running; its outcome is awaited.
    bool racing = false;

    void OnFrame() override;

    void TapToPlay();
    void PlayVersus();

    static void Describe(Describer<VersusMode>& d) {
        d.Field("versus", &VersusMode::versus)
            .Field("playerFlag", &VersusMode::playerFlag)
            .Field("opponentFlag", &VersusMode::opponentFlag)
            .Field("versusCanvas", &VersusMode::versusCanvas)
            .Field("counting", &VersusMode::counting)
            .Field("racing", &VersusMode::racing)
            .Operation("TapToPlay", &VersusMode::TapToPlay)
            .Operation("PlayVersus", &VersusMode::PlayVersus);
    }

private:
    Routine CountThenPlay(Ref<IoCanvasManager> canvas);
    // Waits out the versus canvas's start panel, then taps to play.
    Routine EnterRace();
    // After a race PlayVersus started: once no panel of it is up any more,
    // the canvas goes and versus is off again.
    void EndVersusRun();
    void StartPlay();
    void ShowWinner(bool playerWon);
    // Brings back the main finish panel once the winner panel has closed.
    void ReturnHeldFinish();

    // The main canvas's finish panel, hidden while the winner panel shows.
    Ref<SceneObject> heldFinish_;
    // The level it tells of; once that level is gone, so is its finish.
    Ref<SceneObject> heldLevel_;
    // PlayVersus turned versus on for one race, and is waiting for the start
    // panel to close (entering_) or for that race to be over.
    bool oneRace_ = false;
    bool entering_ = false;
};

}  // namespace stackyard
