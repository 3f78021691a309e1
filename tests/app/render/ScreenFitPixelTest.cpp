#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "app/render/GlWindow.h"
#include "app/runtime/GameSession.h"
#include "game/events/GameManager.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/CanvasManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

#include "tests/app/render/DriverAllocations.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

// One thing a player reads or presses: a button with its labels, or a text
// that is not part of a button.
struct Unit {
    SceneObject* object;
    std::string name;
};

bool ShowsText(const SceneObject& object) {
    if (const Text* text = object.FindComponent<Text>()) {
        return !text->text.empty();
    }
    const RichText* rich = object.FindComponent<RichText>();
    return rich && !rich->text.empty();
}

bool Within(const SceneObject* object, const SceneObject* root) {
    for (; object; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

// In draw order; only those inside `root` when one is given (what a modal
// panel shows, the rest lying hidden behind it).
std::vector<Unit> ShownUnits(const UiSystem& ui, const SceneObject* root) {
    std::vector<Unit> units;
    std::set<const SceneObject*> seen;
    for (const UiDrawItem& item : ui.drawList()) {
        if (!item.rect || !item.canvas || item.canvas->worldSpace || item.color.a <= 0.0f) {
            continue;
        }
        SceneObject* object = const_cast<SceneObject*>(&item.rect->sceneObject());
        SceneObject* unit = nullptr;
        for (SceneObject* at = object; at; at = at->parent()) {
            if (at->FindComponent<Button>()) {
                unit = at;
                break;
            }
        }
        if (!unit && ShowsText(*object)) {
            unit = object;
        }
        if (unit && (!root || Within(unit, root)) && seen.insert(unit).second) {
            std::string name = unit->name;
            if (const SceneObject* parent = unit->parent()) {
                name = parent->name + "/" + name;
            }
            units.push_back({unit, name});
        }
    }
    return units;
}

using Pixels = std::vector<unsigned char>;

// The frame as the player would see it, laid out anew.
Pixels Render(Engine& engine, FrameRenderer& renderer, glm::ivec2 size) {
    engine.FindSystem<UiSystem>()->Layout();
    renderer.Draw(engine, size);
    return FrameRenderer::ReadPixels(size);
}

// Makes every graphic of a unit see-through, and back as it was.
class Hidden {
public:
    explicit Hidden(SceneObject& unit) {
        for (Graphic* graphic : unit.FindAllInTree<Graphic>(true)) {
            kept_.emplace_back(graphic, graphic->color.a);
        }
        Hide();
    }
    ~Hidden() { Show(); }
    void Hide() {
        for (auto& [graphic, alpha] : kept_) {
            graphic->color.a = 0.0f;
        }
    }
    void Show() {
        for (auto& [graphic, alpha] : kept_) {
            graphic->color.a = alpha;
        }
    }

private:
    std::vector<std::pair<Graphic*, float>> kept_;
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // pixel rows from the top
    bool empty() const { return right < 0; }
};

// The safe area in pixel rows and columns from the top-left corner.
struct SafePixels {
    int left, top, right, bottom;  // right and bottom exclusive
};

// Draws every unit alone and checks that each is seen, lies inside the safe
// area, and shares no pixel with another.
void ExpectEachUnitSeenInsideAndApart(Engine& engine, FrameRenderer& renderer, glm::ivec2 size,
                                      const SafePixels& safe, const char* when,
                                      const SceneObject* within = nullptr) {
    SCOPED_TRACE(when);
    const std::vector<Unit> units = ShownUnits(*engine.FindSystem<UiSystem>(), within);
    ASSERT_GE(units.size(), 3u) << "the screen shows its widgets";
    // Each unit drawn alone over the screen without any of them: all it
    // draws, also where another unit would cover it.
    std::vector<std::unique_ptr<Hidden>> hidden;
    for (const Unit& unit : units) {
        hidden.push_back(std::make_unique<Hidden>(*unit.object));
    }
    const Pixels without = Render(engine, renderer, size);
    std::vector<int> owner(static_cast<size_t>(size.x) * size.y, -1);
    std::map<std::pair<int, int>, int> shared;
    for (size_t u = 0; u < units.size(); ++u) {
        hidden[u]->Show();
        const Pixels shown = Render(engine, renderer, size);
        hidden[u]->Hide();
        Box ink;
        for (int y = 0; y < size.y; ++y) {
            const size_t row = static_cast<size_t>(y) * size.x * 4;
            if (std::equal(shown.begin() + row, shown.begin() + row + size.x * 4,
                           without.begin() + row)) {
                continue;
            }
            for (int x = 0; x < size.x; ++x) {
                const size_t at = row + static_cast<size_t>(x) * 4;
                const int change = std::abs(shown[at] - without[at]) +
                                   std::abs(shown[at + 1] - without[at + 1]) +
                                   std::abs(shown[at + 2] - without[at + 2]);
                if (change <= 6) {
                    continue;
                }
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                int& first = owner[static_cast<size_t>(y) * size.x + x];
                if (first < 0) {
                    first = static_cast<int>(u);
                } else {
                    ++shared[{first, static_cast<int>(u)}];
                }
            }
        }
        const std::string& name = units[u].name;
        if (ink.empty()) {
            ADD_FAILURE() << name << " draws nothing that can be seen";
            continue;
        }
        EXPECT_GE(ink.left, safe.left) << name << " reaches past the left edge of the safe area";
        EXPECT_GE(ink.top, safe.top) << name << " reaches past the top of the safe area";
        EXPECT_LT(ink.right, safe.right) << name << " reaches past the right edge";
        EXPECT_LT(ink.bottom, safe.bottom) << name << " reaches past the bottom";
    }
    hidden.clear();
    engine.FindSystem<UiSystem>()->Layout();
    for (const auto& [pair, pixels] : shared) {
        ADD_FAILURE() << units[static_cast<size_t>(pair.first)].name << " and "
                      << units[static_cast<size_t>(pair.second)].name << " overlap on " << pixels
                      << " pixels";
    }
}

// The shown widget of that name on the main canvas; nullptr when none is.
SceneObject* Named(Engine& engine, const std::string& name) {
    for (const UiBox* box : engine.scene.Find("MainCanvas")->FindAllInTree<UiBox>()) {
        if (box->sceneObject().name == name) {
            return const_cast<SceneObject*>(&box->sceneObject());
        }
    }
    return nullptr;
}

// An opaque panel lets nothing of the world through: with the world gone from
// behind it (the camera sees only a magenta sky), every pixel inside it (less
// a pixel at the edges, and its rounded corners) stays as it was.
void ExpectOpaque(Engine& engine, FrameRenderer& renderer, glm::ivec2 size, const char* name) {
    SCOPED_TRACE(name);
    SceneObject* panel = Named(engine, name);
    ASSERT_NE(panel, nullptr);
    Camera* camera = Camera::Primary(engine.scene);
    ASSERT_NE(camera, nullptr);
    const Pixels shown = Render(engine, renderer, size);
    const glm::vec3 at = camera->transform().position();
    const Color sky = camera->backgroundColor;
    camera->transform().SetPosition(at + glm::vec3(0.0f, 0.0f, -100.0f * camera->farClip));
    camera->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    const Pixels bare = Render(engine, renderer, size);
    camera->transform().SetPosition(at);
    camera->backgroundColor = sky;
    engine.FindSystem<UiSystem>()->Layout();

    const UiRect rect = panel->FindComponent<UiBox>()->screenRect();
    const int x0 = std::max(static_cast<int>(std::ceil(rect.min.x)) + 1, 0);
    const int x1 = std::min(static_cast<int>(std::floor(rect.max().x)) - 1, size.x);
    const int y0 = std::max(size.y - static_cast<int>(std::floor(rect.max().y)) + 1, 0);
    const int y1 = std::min(size.y - static_cast<int>(std::ceil(rect.min.y)) - 1, size.y);
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    const Image* face = panel->FindComponent<Image>();
    const Canvas* canvas = engine.scene.Find("MainCanvas")->FindComponent<Canvas>();
    const int corner =
        face && canvas ? static_cast<int>(std::ceil(face->cornerRadius * canvas->scaleFactor())) + 1
                       : 0;
    const auto inCorner = [&](int x, int y) {
        return (x < x0 + corner || x >= x1 - corner) && (y < y0 + corner || y >= y1 - corner);
    };
    int through = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (inCorner(x, y)) {
                continue;
            }
            const size_t i = (static_cast<size_t>(y) * size.x + x) * 4;
            through += std::abs(shown[i] - bare[i]) + std::abs(shown[i + 1] - bare[i + 1]) +
                                   std::abs(shown[i + 2] - bare[i + 2]) >
                               6
                           ? 1
                           : 0;
        }
    }
    EXPECT_EQ(through, 0) << "pixels of what lies behind show through";
}

struct ScreenCase {
    glm::ivec2 size;
    SafeInsets insets;
};

// Rendered as the player sees them, on a tall phone, a tall high-resolution
// one with system bars, a landscape window with a notch at each side, a
// narrow phone with a notch and a home bar, a taller one and a tablet: the menu (with a boost to
// buy, one too dear and then one owned; and its settings panel), the race and the finish panel keep
// every text and button visible, inside the safe area and clear of each other, and the menu's
// panels are opaque.
TEST(ScreenFitPixelTest, MenuPlayAndFinishFitEveryScreenAndItsSafeArea) {
    const ScreenCase cases[] = {
        {{540, 960}, {}},
        {{1080, 1920}, {0, 96, 0, 48}},
        {{1920, 1080}, {132, 0, 132, 63}},
        {{390, 844}, {0, 47, 0, 34}},
        // A 1080x2400 phone and a 1536x2048 tablet at half their size: the
        // canvas scales evenly, so the shape is what counts, at a quarter of
        // the pixels to draw.
        {{540, 1200}, {0, 55, 0, 32}},
        {{768, 1024}, {0, 24, 0, 20}},
    };
    for (const ScreenCase& screen : cases) {
        const glm::ivec2 size = screen.size;
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        std::string error;
        std::unique_ptr<GlWindow> window;
        FrameRenderer renderer;
        {
            DriverAllocations driver;
            GlWindow::Options options;
            options.offscreen = true;
            options.size = size;
            window = GlWindow::Open(options, error);
            ASSERT_TRUE(window) << "offscreen EGL: " << error;
            ASSERT_TRUE(renderer.Init(error)) << error;
        }
        ASSERT_EQ(window->drawableSize(), size);
        renderer.SetSearchRoot(kContent);

        SessionOptions options;
        options.contentDir = kContent;
        // Enough for the speed boost, not for the carry boost: both looks show.
        auto store = std::make_unique<MemoryStore>();
        store->SetInt("Money", 120);
        options.store = std::move(store);
        options.screenSize = glm::vec2(size);
        options.safeInsets = screen.insets;
        std::vector<std::string> errors;
        auto session = GameSession::Open(std::move(options), errors);
        ASSERT_TRUE(session) << (errors.empty() ? "" : errors.front());
        Engine& engine = session->engine();
        const SafePixels safe{static_cast<int>(screen.insets.left),
                              static_cast<int>(screen.insets.top),
                              size.x - static_cast<int>(screen.insets.right),
                              size.y - static_cast<int>(screen.insets.bottom)};
        DriverAllocations driver;
        engine.RunFrame();
        engine.RunFrame();
        ExpectEachUnitSeenInsideAndApart(engine, renderer, size, safe, "menu");
        for (const char* panel : {"TitleCard", "LevelName", "CarryBoost", "SpeedBoost", "TapToPlay",
                                  "SettingsButton"}) {
            ExpectOpaque(engine, renderer, size, panel);
        }

        ASSERT_TRUE(Named(engine, "SettingsButton")->FindComponent<Button>()->Click());
        engine.RunFrame();
        ExpectEachUnitSeenInsideAndApart(engine, renderer, size, safe, "settings",
                                         Named(engine, "Settings"));
        ExpectOpaque(engine, renderer, size, "SettingsCard");
        ASSERT_TRUE(Named(engine, "Done")->FindComponent<Button>()->Click());
        engine.RunFrame();
        ASSERT_FALSE(Named(engine, "SettingsCard")) << "DONE closes the settings";
        ASSERT_TRUE(Named(engine, "SpeedBoost")->FindComponent<Button>()->Click());
        engine.RunFrames(2);
        ExpectEachUnitSeenInsideAndApart(engine, renderer, size, safe, "a boost owned");
        ExpectOpaque(engine, renderer, size, "SpeedBoost");

        CanvasManager* canvas = engine.scene.TheOne<CanvasManager>();
        ASSERT_TRUE(canvas);
        ASSERT_TRUE(canvas->tapToPlayButton->FindComponent<Button>()->Click());
        engine.RunSeconds(3.0);
        ASSERT_TRUE(engine.scene.TheOne<GameManager>()->isGameRunning);
        ExpectEachUnitSeenInsideAndApart(engine, renderer, size, safe, "play");

        engine.scene.TheOne<GameManager>()->LevelComplete();
        engine.RunSeconds(2.1);
        ExpectEachUnitSeenInsideAndApart(engine, renderer, size, safe, "finish");
    }
}

// The pixels a zone puts on the screen (its pad, its props, its label): the
// frame drawn with it and without it, told apart.
Box ZoneInk(Engine& engine, FrameRenderer& renderer, glm::ivec2 size, SceneObject& zone,
            const Pixels& shown) {
    std::vector<Renderer*> drawn;
    for (Renderer* renderer3d : zone.FindAllInTree<Renderer>(true)) {
        if (renderer3d->visible) {
            renderer3d->visible = false;
            drawn.push_back(renderer3d);
        }
    }
    Pixels without;
    {
        Hidden labels(zone);
        without = Render(engine, renderer, size);
    }
    for (Renderer* renderer3d : drawn) {
        renderer3d->visible = true;
    }
    Box ink;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const size_t at = (static_cast<size_t>(y) * size.x + x) * 4;
            if (std::abs(shown[at] - without[at]) + std::abs(shown[at + 1] - without[at + 1]) +
                    std::abs(shown[at + 2] - without[at + 2]) >
                6) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

// When play starts on level 1, every supply zone is seen whole (pad, props
// and label clear of the screen's edges) on a narrow phone, a tall one, the
// two 16:9 ones and a tablet: a narrow screen must not cut the outer zones.
TEST(ScreenFitPixelTest, EveryZoneOfTheFirstLevelIsInViewWhenPlayStarts) {
    constexpr int kMargin = 2;  // pixels clear of each edge
    for (const glm::ivec2 size :
         {glm::ivec2(390, 844), glm::ivec2(1080, 2400), glm::ivec2(1080, 1920),
          glm::ivec2(540, 960), glm::ivec2(1536, 2048)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        std::string error;
        std::unique_ptr<GlWindow> window;
        FrameRenderer renderer;
        {
            DriverAllocations driver;
            GlWindow::Options options;
            options.offscreen = true;
            options.size = size;
            window = GlWindow::Open(options, error);
            ASSERT_TRUE(window) << "offscreen EGL: " << error;
            ASSERT_TRUE(renderer.Init(error)) << error;
        }
        renderer.SetSearchRoot(kContent);
        SessionOptions options;
        options.contentDir = kContent;
        options.store = std::make_unique<MemoryStore>();
        options.screenSize = glm::vec2(size);
        std::vector<std::string> errors;
        auto session = GameSession::Open(std::move(options), errors);
        ASSERT_TRUE(session) << (errors.empty() ? "" : errors.front());
        Engine& engine = session->engine();
        DriverAllocations driver;
        engine.RunFrames(2);
        ASSERT_TRUE(engine.scene.TheOne<CanvasManager>()
                        ->tapToPlayButton->FindComponent<Button>()
                        ->Click());
        engine.RunSeconds(3.0);
        ASSERT_TRUE(engine.scene.TheOne<GameManager>()->isGameRunning);

        const Pixels shown = Render(engine, renderer, size);
        const std::vector<ZoneDisplay*> zones = engine.scene.FindComponents<ZoneDisplay>();
        ASSERT_EQ(zones.size(), 4u) << "level 1's zones";
        for (ZoneDisplay* zone : zones) {
            SceneObject& object = zone->sceneObject();
            const Box ink = ZoneInk(engine, renderer, size, object, shown);
            const std::string name =
                object.name + " at x " + std::to_string(object.transform.position().x);
            ASSERT_FALSE(ink.empty()) << name << " is not seen at all";
            EXPECT_GE(ink.left, kMargin) << name << " cut at the left edge";
            EXPECT_LT(ink.right, size.x - kMargin) << name << " cut at the right edge";
            EXPECT_GE(ink.top, kMargin) << name << " cut at the top";
            EXPECT_LT(ink.bottom, size.y - kMargin) << name << " cut at the bottom";
        }
    }
}

}  // namespace
}  // namespace stackyard::app
