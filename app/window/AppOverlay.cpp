#include "app/window/AppOverlay.h"

#include "game/generic/FpsCounter.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stackyard::app {

namespace {

constexpr int kOverlayOrder = 10000;  // above every canvas of the game

RectTransform& Corner(GameObject& object, glm::vec2 corner, glm::vec2 offset, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = corner;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return rect;
}

}  // namespace

AppOverlay::AppOverlay(Engine& engine, bool soundOn, std::function<void()> toggleSound) {
    Scene& scene = engine.scene;
    GameObject& root = scene.CreateObject("AppOverlay");
    root.SetActive(false);  // filled in before anything starts
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kOverlayOrder;
    canvas.referenceResolution = {1080.0f, 1920.0f};

    GameObject& fps = scene.CreateObject("FpsCounter", &root);
    Corner(fps, {0, 1}, {24, -24}, {300, 60});
    auto& fpsText = fps.AddComponent<Text>();
    fpsText.fontSize = 40;
    fpsText.alignment = "Left";
    fpsText.color = {1.0f, 0.95f, 0.3f, 1.0f};
    fps.AddComponent<FpsCounter>();
    fps.SetActive(false);
    fps_ = fps;

    GameObject& sound = scene.CreateObject("SoundToggle", &root);
    Corner(sound, {1, 0}, {-24, 24}, {220, 90});
    sound.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.45f};
    sound.AddComponent<Button>().AddListener(std::move(toggleSound));
    GameObject& label = scene.CreateObject("Label", &sound);
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.fontSize = 36;
    soundLabel_ = text;
    SetSoundOn(soundOn);

    scene.KeepAcrossScenes(root);
    root.SetActive(true);
}

void AppOverlay::SetSoundOn(bool on) {
    if (Text* label = soundLabel_.Get()) {
        label->text = on ? "Sound on" : "Sound off";
    }
}

void AppOverlay::ToggleFps() {
    if (GameObject* fps = fps_.Get()) {
        fps->SetActive(!fps->activeSelf());
    }
}

bool AppOverlay::fpsShown() const {
    const GameObject* fps = fps_.Get();
    return fps && fps->activeSelf();
}

}  // namespace stackyard::app
