/*
 * Gives UI tests a ready engine, UI system and canvas, with helpers to add widgets and tap the
 * screen.
 */
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

// An engine with a UI system and a portrait screen canvas laid out at
// 1080 x 1920, fitted by width.
class UiTestScene {
public:
    // `ui` is made by `engine`, so `engine` must stay declared before it: members are initialised
    // in the order of their declaration.
    UiTestScene() : ui(engine.AddSystem<UiSystem>(engine)) {
        engine.input.SetScreenSize({1080, 1920});
        SceneObject& object = engine.scene.CreateObject("Canvas");
        object.AttachComponent<UiBox>();
        canvas = &object.AttachComponent<Canvas>();
        canvas->matchWidthOrHeight = 0.0f;
    }

    // Without a parent the widget goes straight onto the canvas.
    SceneObject& Widget(const std::string& name, SceneObject* parent = nullptr,
                        glm::vec2 position = {0, 0}, glm::vec2 size = {100, 100}) {
        SceneObject& object =
            engine.scene.CreateObject(name, parent ? parent : &canvas->sceneObject());
        auto& rect = object.AttachComponent<UiBox>();
        rect.offset = position;
        rect.addedSize = size;
        return object;
    }

    // The press and the release each get a frame of their own, so two frames have run on return.
    void Tap(glm::vec2 at) {
        engine.input.PressPointer(at);
        engine.RunFrame();
        engine.input.ReleasePointer(at);
        engine.RunFrame();
    }

    Engine engine;
    UiSystem& ui;
    Canvas* canvas = nullptr;
};

}  // namespace stackyard
