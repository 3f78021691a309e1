#include "app/window/AppOverlay.h"

#include "game/generic/FpsCounter.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {

namespace {

constexpr int kOverlayOrder = 10000;  // above every canvas of the game

// Anchors and pivot share one point, so the box keeps a fixed size and hangs from that corner of
// its parent.
UiBox& Corner(SceneObject& object, glm::vec2 corner, glm::vec2 offset, glm::vec2 size) {
    auto& rect = object.AttachComponent<UiBox>();
    rect.anchorLow = rect.anchorHigh = rect.pivot = corner;
    rect.offset = offset;
    rect.addedSize = size;
    return rect;
}

}  // namespace

AppOverlay::AppOverlay(Engine& engine) {
    Scene& scene = engine.scene;
    SceneObject& root = scene.CreateObject("AppOverlay");
    root.SetActiveFlag(false);  // filled in before anything starts
    root.AttachComponent<UiBox>();
    auto& canvas = root.AttachComponent<Canvas>();
    canvas.sortingOrder = kOverlayOrder;
    canvas.referenceResolution = {1080.0f, 1920.0f};

    // Clear of a notch or a home bar, as the game's own widgets are.
    SceneObject& safe = scene.CreateObject("Safe", &root);
    safe.AttachComponent<UiBox>().Stretch();
    safe.AttachComponent<SafeArea>();

    // Under the coin counter, clear of the level's name and the race's bars.
    SceneObject& fps = scene.CreateObject("FpsCounter", &safe);
    Corner(fps, {1, 1}, {-24, -130}, {300, 60});
    auto& fpsText = fps.AttachComponent<Text>();
    fpsText.fontSize = 40;
    fpsText.alignment = "Right";
    fpsText.color = {1.0f, 0.95f, 0.3f, 1.0f};
    fps.AttachComponent<FpsCounter>();
    fps.SetActiveFlag(false);
    fps_ = fps;

    SceneObject& notice = scene.CreateObject("Notice", &safe);
    UiBox& band = notice.AttachComponent<UiBox>();
    band.anchorLow = {0, 1};
    band.anchorHigh = {1, 1};
    band.pivot = {0.5f, 1};
    band.offset = {0, -500};  // below the menu's title and level name, and the HUD strip
    band.addedSize = {-48, 100};
    notice.AttachComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    SceneObject& noticeLine = scene.CreateObject("Line", &notice);
    noticeLine.AttachComponent<UiBox>().Stretch();
    auto& noticeText = noticeLine.AttachComponent<Text>();
    noticeText.fontSize = 28;
    noticeText.color = {1.0f, 0.85f, 0.4f, 1.0f};
    notice_ = noticeText;
    notice.SetActiveFlag(false);

    scene.KeepAcrossScenes(root);
    root.SetActiveFlag(true);
}

void AppOverlay::ShowNotice(const std::string& line) {
    if (Text* text = notice_.Get()) {
        text->text = line;
        // The text sits on the child line; its parent is the band, which carries the background
        // and is what was switched off.
        text->sceneObject().parent()->SetActiveFlag(true);
    }
}

std::string AppOverlay::notice() const {
    const Text* text = notice_.Get();
    // The line's own flag stays on while the band is hidden, so the whole tree has to be asked.
    return text && text->sceneObject().activeInTree() ? text->text : std::string();
}

void AppOverlay::ToggleFps() {
    if (SceneObject* fps = fps_.Get()) {
        fps->SetActiveFlag(!fps->activeFlag());
    }
}

bool AppOverlay::fpsShown() const {
    const SceneObject* fps = fps_.Get();
    return fps && fps->activeFlag();
}

std::string StoreNotice(bool inMemory, const std::vector<std::string>& openWarnings) {
    if (inMemory) {
        return "Progress is not saved this time: " +
               (openWarnings.empty() ? std::string("no usable store") : openWarnings.front());
    }
    // A durable store that said something while opening found its file damaged
    // and set it aside: the progress in it is not lost, only no longer read.
    return openWarnings.empty() ? std::string()
                                : "Saved progress could not be read: " + openWarnings.front();
}

}  // namespace stackyard::app
