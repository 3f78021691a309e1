#pragma once

#include <memory>

#include "game/ui/IoCanvasManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stackyard::testing {

// A versus canvas on `object` with the widgets its operations use: a hidden
// start panel, an in-game panel holding the (hidden) waiting text, and a hidden
// winner panel at alpha 0 with its headline, name, flag and two buttons.
inline IoCanvasManager& AddVersusCanvas(SceneObject& object) {
    auto& io = object.AttachComponent<IoCanvasManager>();
    auto panel = [&](const char* name, bool active) -> SceneObject& {
        SceneObject& child = object.AddChild(name);
        child.SetActiveFlag(active);
        return child;
    };
    io.startRect = panel("Start", false);
    SceneObject& inGame = panel("VersusInGame", true);
    io.inGameRect = inGame;
    SceneObject& wait = inGame.AddChild("Wait");
    wait.SetActiveFlag(false);
    io.waitText = wait.AttachComponent<Text>();
    io.waitText->text = "authored";
    SceneObject& finish = panel("Winner", false);
    finish.AttachComponent<FadeGroup>().alpha = 0.0f;
    io.finishRect = finish;
    io.finishInfoText = finish.AddChild("Headline").AttachComponent<Text>();
    io.winnerName = finish.AddChild("Name").AttachComponent<Text>();
    io.winnerPlayerFlag = finish.AddChild("Flag").AttachComponent<Image>();
    io.nextLevelButton = finish.AddChild("VersusNext");
    io.nextLevelButton->SetActiveFlag(false);
    io.retryLevelButton = finish.AddChild("VersusRetry");
    return io;
}

// An image showing a sprite of the given file: a flag to hand to the panel.
inline Image& AddFlag(SceneObject& parent, const char* name, const char* picture) {
    auto& image = parent.AddChild(name).AttachComponent<Image>();
    image.sprite = std::make_shared<Sprite>();
    image.sprite->image = {picture, picture};
    return image;
}

}  // namespace stackyard::testing
