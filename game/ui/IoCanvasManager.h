#pragma once

#include <string>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace stackyard {

// The versus overlay beside the main canvas: a start panel, the wait for an
// opponent with its dots, the 3-2-1 countdown with haptic pulses, and a winner
// panel. It survives scene changes; its buttons only restart play.
class IoCanvasManager : public Component {
    STACKYARD_COMPONENT(IoCanvasManager)
public:
    std::vector<AssetRef<Sprite>> flagsImageList;
    std::vector<std::string> nickList;
    Ref<Dropdown> countryDropDown;
    Ref<SceneObject> mainMenuRect;
    Ref<SceneObject> startRect;
    Ref<SceneObject> inGameRect;
    Ref<SceneObject> finishRect;
    Ref<SceneObject> tapToPlayButton;
    Ref<SceneObject> nextLevelButton;
    Ref<SceneObject> retryLevelButton;
    Ref<Image> winnerPlayerFlag;
    Ref<Slider> playerSlider;
    Ref<Slider> enemySlider;
    Ref<Slider> enemySlider02;
    Ref<Slider> sensivitySlider;
    Ref<Text> levelText;
    Ref<Text> coinText;
    Ref<Text> nickInputFieldText;
    Ref<Text> finishInfoText;
    Ref<Text> waitText;
    Ref<Text> sensivitySliderText;
    Ref<Text> winnerName;
    bool nickWrited = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    void NextLevel();
    void RestartGame();
    // The flag shown is the sprite of `playerImage`; the bool changes nothing.
    void OpenFinishRect(bool isSuccess, const std::string& playerName, Ref<Image> playerImage);
    // Dot cycles, then the countdown; raises waitIOPlayer of the game manager
    // while it runs. The caller starts it on this canvas.
    Routine WaitingForOppenent();
    // 3, 2, 1 half a second apart (the 1 held a full second), then "GO !".
    Routine TimeCounter();

    static void Describe(Describer<IoCanvasManager>& d);

private:
    void SetWaitText(const std::string& shown);
};

}  // namespace stackyard
