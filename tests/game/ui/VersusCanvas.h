#pragma once

#include <memory>

#include "game/ui/IoCanvasManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stackyard::testing {

// A versus canvas on `object` with the widgets its operations use: a hidden
// start panel, an in-game panel holding the (hidden) waiting text, and a hidden
// winner panel at alpha 0 with its headline, name, flag and two buttons.
inline IoCanvasManager& AddVersusCanvas(GameObject& object) {
    auto& io = object.AddComponent<IoCanvasManager>();
    auto panel = [&](const char* name, bool active) -> GameObject& {
        GameObject& child = object.AddChild(name);
        child.SetActive(active);
        return child;
    };
    io.startRect = panel("Start", false);
    GameObject& inGame = panel("VersusInGame", true);
    io.inGameRect = inGame;
    GameObject& wait = inGame.AddChild("Wait");
    wait.SetActive(false);
    io.waitText = wait.AddComponent<Text>();
    io.waitText->text = "authored";
    GameObject& finish = panel("Winner", false);
    finish.AddComponent<CanvasGroup>().alpha = 0.0f;
    io.finishRect = finish;
    io.finishInfoText = finish.AddChild("Headline").AddComponent<Text>();
    io.winnerName = finish.AddChild("Name").AddComponent<Text>();
    io.winnerPlayerFlag = finish.AddChild("Flag").AddComponent<Image>();
    io.nextLevelButton = finish.AddChild("VersusNext");
    io.nextLevelButton->SetActive(false);
    io.retryLevelButton = finish.AddChild("VersusRetry");
    return io;
}

// An image showing a sprite of the given file: a flag to hand to the panel.
inline Image& AddFlag(GameObject& parent, const char* name, const char* picture) {
    auto& image = parent.AddChild(name).AddComponent<Image>();
    image.sprite = std::make_shared<Sprite>();
    image.sprite->image = {picture, picture};
    return image;
}

}  // namespace stackyard::testing
