#pragma once

#include <string>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/GameWorld.h"

namespace stackyard::testing {

// The game world with a UI system, a camera at (0, 3, -10) looking along +z
// and a portrait screen canvas (540 x 960 reference, fitted inside the
// screen) for the widgets under test. The level templates may be changed
// before Start().
class HudWorld {
public:
    HudWorld() { w.engine.AddSystem<UiSystem>(w.engine); }

    void Start(glm::vec2 screen = {540, 960}) {
        w.engine.input.SetScreenSize(screen);
        w.Start();
        SceneObject& eye = w.engine.scene.CreateObject("Camera");
        eye.tag = "MainCamera";
        eye.transform.SetPosition({0, 3, -10});
        camera = &eye.AttachComponent<Camera>();
        SceneObject& screenObject = w.engine.scene.CreateObject("Screen");
        screenObject.AttachComponent<UiBox>();
        canvas = &screenObject.AttachComponent<Canvas>();
        canvas->referenceResolution = {540, 960};
        canvas->fitsInside = true;
    }

    // A widget of the screen canvas (or of `parent`), anchored at its parent's
    // bottom-left corner, pivot in the middle.
    SceneObject& Widget(const std::string& name, SceneObject* parent = nullptr,
                        glm::vec2 offset = {0, 0}, glm::vec2 size = {80, 80}) {
        SceneObject& object =
            w.engine.scene.CreateObject(name, parent ? parent : &canvas->sceneObject());
        auto& box = object.AttachComponent<UiBox>();
        box.anchorLow = box.anchorHigh = {0, 0};
        box.offset = offset;
        box.addedSize = size;
        return object;
    }
    // A widget covering its parent (the whole screen by default).
    SceneObject& Cover(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& object =
            w.engine.scene.CreateObject(name, parent ? parent : &canvas->sceneObject());
        object.AttachComponent<UiBox>().Stretch();
        return object;
    }

    GameWorld w;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace stackyard::testing
