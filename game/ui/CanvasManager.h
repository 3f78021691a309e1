#pragma once

#include "game/events/GameEvents.h"
#include "game/gates/GateDisplay.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace stackyard {

// The main screen overlay: menu, tutorial panel, in-game labels, progress bar,
// floor banner and the finish panel. It follows play through the game events.
class CanvasManager : public Component, public GameEventListener {
    STACKYARD_COMPONENT(CanvasManager)
public:
    Ref<SceneObject> tapToPlayButton;
    Ref<SceneObject> nextLevelButton;
    Ref<SceneObject> retryLevelButton;
    Ref<SceneObject> tutorialRect;
    Ref<SceneObject> mainMenuRect;
    Ref<SceneObject> inGameRect;
    Ref<SceneObject> finishRect;
    Ref<SceneObject> handIcon;
    Ref<Text> levelText;
    Ref<RichText> coinText;
    Ref<Text> coinScreenText;
    Ref<Text> finishInfoText;
    Ref<Image> playerFillImage;
    Ref<Text> goNextFloorText;
    Ref<Text> fillAreaTypeText;
    // Shows 3, 2, 1 and GO between tap to play and the start, so everyone
    // sets off together; none starts the level at the tap.
    Ref<Text> countdownText;
    float countdownStepSeconds = 0.8f;

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    // Eases the progress bar to the share of the player's house built, while
    // it is not there yet.
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // Starts the level, after the countdown when there is one.
    void TapToPlayButtonClick();
    // The same without the countdown: for a start that was counted already
    // (the versus overlay's own 3-2-1).
    void StartWithoutCountdown();
    // True from the tap until GO.
    bool countingDown() const { return countingDown_; }
    void NextLevel();
    void RestartGame();
    void OpenFinishRect(bool isSuccess);
    // Pops the floor banner in, then pulses it while the level runs.
    Routine OpenNextFloorText();

    static void Describe(Describer<CanvasManager>& d);

private:
    Routine Countdown();
    // The bar heads for what the player's house (of `carrier`) shows built.
    void AimBar(const SceneObject* carrier);
    void ShowBalance(int balance);
    // Puts the bar at `fraction` at once.
    void SetBar(float fraction);
    bool countingDown_ = false;
    Ref<GateDisplay> barHouse_;
    bool barAimed_ = false;
};

}  // namespace stackyard
