#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime/GameSession.h"
#include "game/events/GameManager.h"
#include "game/ui/CanvasManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

struct Shown {
    std::string name;
    UiRect rect;
    bool button = false;
};

// Every shown text and button of the main canvas, laid out for this frame.
std::vector<Shown> ShownWidgets(Engine& engine) {
    std::vector<Shown> shown;
    SceneObject* canvas = engine.scene.Find("MainCanvas");
    if (!canvas) {
        return shown;
    }
    for (const UiBox* box : canvas->FindAllInTree<UiBox>()) {
        const SceneObject& object = box->sceneObject();
        const bool button = object.FindComponent<Button>() != nullptr;
        const Text* text = object.FindComponent<Text>();
        if (!object.activeInTree() || !box->laidOut() ||
            (!button && !(text && !text->text.empty()))) {
            continue;
        }
        shown.push_back({object.name, box->screenRect(), button});
    }
    return shown;
}

void ExpectInsideAndApart(const std::vector<Shown>& widgets, glm::vec2 screen, const char* when) {
    SCOPED_TRACE(when);
    for (const Shown& w : widgets) {
        EXPECT_GE(w.rect.min.x, -0.5f) << w.name << " cut off on the left";
        EXPECT_GE(w.rect.min.y, -0.5f) << w.name << " cut off at the bottom";
        EXPECT_LE(w.rect.max().x, screen.x + 0.5f) << w.name << " cut off on the right";
        EXPECT_LE(w.rect.max().y, screen.y + 0.5f) << w.name << " cut off at the top";
    }
    for (size_t a = 0; a < widgets.size(); ++a) {
        for (size_t b = a + 1; b < widgets.size(); ++b) {
            if (!widgets[a].button || !widgets[b].button) {
                continue;
            }
            const UiRect& p = widgets[a].rect;
            const UiRect& q = widgets[b].rect;
            const bool apart = p.max().x <= q.min.x || q.max().x <= p.min.x ||
                               p.max().y <= q.min.y || q.max().y <= p.min.y;
            EXPECT_TRUE(apart) << widgets[a].name << " overlaps " << widgets[b].name;
        }
    }
}

// In a tall phone, a tall high-resolution one, a wide desktop window, a
// narrow phone, and the shapes between and beyond them (a tablet, a square
// window, a tiny one, an ultra-wide phone on its side, a 4K screen), the menu,
// the play view and the finish panel keep every text and button on the screen
// and no two buttons over each other.
TEST(ScreenShapesTest, MenuPlayAndFinishFitEveryWindowShape) {
    for (const glm::vec2 screen :
         {glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(1920, 1080), glm::vec2(390, 844),
          glm::vec2(768, 1024), glm::vec2(800, 800), glm::vec2(240, 320), glm::vec2(2400, 1080),
          glm::vec2(1080, 2400), glm::vec2(3840, 2160)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        SessionOptions options;
        options.contentDir = kContent;
        options.store = std::make_unique<MemoryStore>();
        options.screenSize = screen;
        std::vector<std::string> errors;
        auto session = GameSession::Open(std::move(options), errors);
        ASSERT_TRUE(session) << (errors.empty() ? "" : errors.front());
        Engine& engine = session->engine();
        engine.RunFrame();
        engine.RunFrame();
        ExpectInsideAndApart(ShownWidgets(engine), screen, "menu");

        CanvasManager* canvas = engine.scene.TheOne<CanvasManager>();
        ASSERT_TRUE(canvas);
        ASSERT_TRUE(canvas->tapToPlayButton->FindComponent<Button>()->Click());
        engine.RunSeconds(3.0);
        ASSERT_TRUE(engine.scene.TheOne<GameManager>()->isGameRunning);
        ExpectInsideAndApart(ShownWidgets(engine), screen, "play");

        engine.scene.TheOne<GameManager>()->LevelComplete();
        engine.RunSeconds(2.1);
        ExpectInsideAndApart(ShownWidgets(engine), screen, "finish");
    }
}

}  // namespace
}  // namespace stackyard::app
