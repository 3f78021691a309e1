#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace stackyard {

// The main screen overlay: menu, tutorial panel, in-game labels, progress bar,
// floor banner and the finish panel.
class CanvasManager : public Component {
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

    void OnCreate() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    void TapToPlayButtonClick();
    void NextLevel();
    void RestartGame();
    void OpenFinishRect(bool isSuccess);
    // Pops the floor banner in, then pulses it while the level runs.
    Routine OpenNextFloorText();

    static void Describe(Describer<CanvasManager>& d);
};

}  // namespace stackyard
