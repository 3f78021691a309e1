#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "app/render/GlWindow.h"
#include "app/runtime/GameSession.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/HouseLabels.h"
#include "game/ui/SteadyLabel.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/render/DriverAllocations.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

using Pixels = std::vector<unsigned char>;  // RGBA, rows from the top

Pixels Render(Engine& engine, FrameRenderer& renderer, glm::ivec2 size) {
    engine.FindSystem<UiSystem>()->Layout();
    renderer.Draw(engine, size);
    return FrameRenderer::ReadPixels(size);
}

// Every graphic under the given objects made see-through, and back.
class Hidden {
public:
    explicit Hidden(const std::vector<SceneObject*>& objects) {
        for (SceneObject* object : objects) {
            for (Graphic* graphic : object->FindAllInTree<Graphic>(true)) {
                kept_.emplace_back(graphic, graphic->color.a);
                graphic->color.a = 0.0f;
            }
        }
    }
    ~Hidden() {
        for (auto& [graphic, alpha] : kept_) {
            graphic->color.a = alpha;
        }
    }

private:
    std::vector<std::pair<Graphic*, float>> kept_;
};

bool Changed(const Pixels& a, const Pixels& b, size_t at) {
    return std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) +
               std::abs(a[at + 2] - b[at + 2]) >
           24;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive, rows from the top
    bool empty() const { return right < 0; }
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The relative luminance of an sRGB pixel, 0 to 1.
double Luminance(const unsigned char* rgb) {
    double sum = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        sum += weights[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A label's own ink colours: its colour, and each run's in a rich text.
std::vector<Color> InkColours(const SceneObject& label) {
    std::vector<Color> colours;
    for (const Graphic* graphic : label.FindAllInTree<Graphic>(true)) {
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            colours.push_back(text->color);
        } else if (const auto* rich = dynamic_cast<const RichText*>(graphic)) {
            for (const RichText::Run& run : rich->Runs()) {
                colours.push_back(run.color);
            }
        }
    }
    return colours;
}

struct Reading {
    int inkPixels = 0;
    double contrast = 0.0;  // of the letters against what borders them, a low percentile
};

// Reads a label in a rendered frame: its letters are the pixels it changed
// that wear one of its ink colours (the cores of the strokes, not their
// smoothed edges); what lies behind them is the ring of pixels one to three
// pixels from a letter that are not letters themselves: the outline where
// the label has one, else the world or the panel behind. The contrast is
// that of the middle luminance of the letters against the middle luminance
// of the ring.
Reading Read(const Pixels& shown, const Pixels& without, glm::ivec2 size,
             const std::vector<Color>& inks) {
    const size_t count = static_cast<size_t>(size.x) * size.y;
    std::vector<char> letter(count, 0);
    Reading reading;
    std::vector<double> letters;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * 4;
        if (!Changed(shown, without, at)) {
            continue;
        }
        for (const Color& ink : inks) {
            const float channels[3] = {ink.r, ink.g, ink.b};
            bool near = true;
            for (int c = 0; c < 3 && near; ++c) {
                near = std::abs(shown[at + c] - channels[c] * 255.0f) <= 20.0f;
            }
            if (near) {
                letter[i] = 1;
                letters.push_back(Luminance(&shown[at]));
                break;
            }
        }
    }
    reading.inkPixels = static_cast<int>(letters.size());
    std::vector<double> ring;
    std::vector<char> taken(count, 0);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            if (!letter[static_cast<size_t>(y) * size.x + x]) {
                continue;
            }
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    const int bx = x + dx;
                    const int by = y + dy;
                    if (bx < 0 || by < 0 || bx >= size.x || by >= size.y) {
                        continue;
                    }
                    const size_t i = static_cast<size_t>(by) * size.x + bx;
                    if (!letter[i] && !taken[i]) {
                        taken[i] = 1;
                        ring.push_back(Luminance(&shown[i * 4]));
                    }
                }
            }
        }
    }
    if (letters.empty() || ring.empty()) {
        return reading;
    }
    const auto middle = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    reading.contrast = Contrast(middle(letters), middle(ring));
    return reading;
}

// The labels a player reads in this frame: every text the HUD draws, and
// every world label (house signs and counts, zone names) that shows.
std::vector<SceneObject*> ShownLabels(Engine& engine) {
    std::vector<SceneObject*> labels;
    for (const UiDrawItem& item : engine.FindSystem<UiSystem>()->drawList()) {
        if (!item.rect || !item.canvas || item.color.a < 0.99f) {
            continue;
        }
        const auto* text = dynamic_cast<const Text*>(item.graphic);
        const auto* rich = dynamic_cast<const RichText*>(item.graphic);
        if ((text && !text->text.empty()) || (rich && !rich->text.empty())) {
            auto* object = const_cast<SceneObject*>(&item.rect->sceneObject());
            if (std::find(labels.begin(), labels.end(), object) == labels.end()) {
                labels.push_back(object);
            }
        }
    }
    return labels;
}

class LabelPixelTest : public ::testing::Test {
protected:
    void Open(glm::ivec2 size) {
        session_.reset();
        renderer_.reset();
        window_.reset();
        size_ = size;
        std::string error;
        GlWindow::Options window;
        window.offscreen = true;
        window.size = size;
        window_ = GlWindow::Open(window, error);
        ASSERT_TRUE(window_) << "offscreen EGL: " << error;
        renderer_ = std::make_unique<FrameRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
        renderer_->SetSearchRoot(kContent);
        SessionOptions options;
        options.contentDir = kContent;
        options.store = std::make_unique<MemoryStore>();
        options.screenSize = glm::vec2(size);
        std::vector<std::string> errors;
        session_ = GameSession::Open(std::move(options), errors);
        ASSERT_TRUE(session_) << (errors.empty() ? "" : errors.front());
        Engine& engine = session_->engine();
        engine.RunFrames(2);
        CanvasManager* canvas = engine.scene.TheOne<CanvasManager>();
        ASSERT_TRUE(canvas);
        ASSERT_TRUE(canvas->tapToPlayButton->FindComponent<Button>()->Click());
        engine.RunSeconds(3.5);  // past the countdown
        ASSERT_TRUE(engine.scene.TheOne<GameManager>()->isGameRunning);
    }

    Engine& engine() { return session_->engine(); }
    PlayerDisplay& player() { return *engine().scene.TheOne<LevelManager>()->_player.Get(); }
    Pixels Render() { return app::Render(engine(), *renderer_, size_); }

    // Builds the lowest `count` pieces of the player's house, as deliveries would.
    void Build(int count) {
        GateDisplay& gate = *player().myGate;
        for (int k = 0; k < count; ++k) {
            gate.NextPiece()->SetActiveFlag(true);
        }
    }

    // Where a whole house shows: the pixels its pieces, all of them, change.
    Box HouseBox(GateDisplay& gate) {
        std::vector<std::pair<SceneObject*, bool>> flags;
        for (const Ref<SceneObject>& piece : gate.pieceList) {
            flags.emplace_back(piece.Get(), piece->activeFlag());
        }
        for (auto& [piece, active] : flags) {
            piece->SetActiveFlag(true);
        }
        const Pixels with = Render();
        for (auto& [piece, active] : flags) {
            piece->SetActiveFlag(false);
        }
        const Pixels without = Render();
        for (auto& [piece, active] : flags) {
            piece->SetActiveFlag(active);
        }
        Box box;
        for (int y = 0; y < size_.y; ++y) {
            for (int x = 0; x < size_.x; ++x) {
                if (Changed(with, without, (static_cast<size_t>(y) * size_.x + x) * 4)) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
        }
        return box;
    }

    // No pixel of any house's labels lies in that house's rectangle, and the
    // player's own labels show.
    void ExpectLabelsClearOfTheHouses(const char* when) {
        SCOPED_TRACE(when);
        int columns = 0;
        for (HouseLabels* column : engine().scene.FindComponents<HouseLabels>()) {
            GateDisplay& gate = *column->gate;
            const Box house = HouseBox(gate);
            if (house.empty()) {
                continue;  // out of sight
            }
            std::vector<SceneObject*> labels;
            for (const Ref<SteadyLabel>& label : column->labels) {
                labels.push_back(&label->sceneObject());
            }
            const Pixels shown = Render();
            Pixels without;
            {
                Hidden hidden(labels);
                without = Render();
            }
            int over = 0;
            int drawn = 0;
            for (int y = 0; y < size_.y; ++y) {
                for (int x = 0; x < size_.x; ++x) {
                    if (Changed(shown, without, (static_cast<size_t>(y) * size_.x + x) * 4)) {
                        ++drawn;
                        over += house.Contains(x, y) ? 1 : 0;
                    }
                }
            }
            EXPECT_EQ(over, 0) << gate.sceneObject().name << ": its labels lie over the house";
            if (gate.myIndex == 1) {
                EXPECT_GT(drawn, 200) << "the player's house shows its labels";
            }
            ++columns;
        }
        EXPECT_GE(columns, 1);
    }

    // Every label shown reads at a contrast of 4.5:1 or more against what
    // lies behind its letters.
    void ExpectEveryLabelReadable(const char* when) {
        SCOPED_TRACE(when);
        const Pixels shown = Render();
        int read = 0;
        for (SceneObject* label : ShownLabels(engine())) {
            Pixels without;
            {
                Hidden hidden({label});
                without = Render();
            }
            const Reading reading = Read(shown, without, size_, InkColours(*label));
            if (reading.inkPixels < 12) {
                continue;  // under a panel, or off the screen
            }
            ++read;
            EXPECT_GE(reading.contrast, 4.5) << label->parent()->name << "/" << label->name << " ("
                                             << reading.inkPixels << " pixels of letters)";
        }
        EXPECT_GE(read, 8) << "the HUD and the world labels were read";
    }

    void TearDown() override {
        session_.reset();
        renderer_.reset();
        window_.reset();
    }

    DriverAllocations driver_;  // for the whole test: the driver comes and goes with each window
    glm::ivec2 size_{540, 960};
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<GameSession> session_;
};

// Level 1 on a phone, at the start of the race (the house far up the yard)
// and with the player at the door of a house half built: the labels keep off
// every house, on the reference phone and a narrow one; and on the reference
// phone, where text is drawn at its authored size, every label, on the HUD
// and in the world, reads.
TEST_F(LabelPixelTest, LabelsReadAndKeepOffTheHousesAsTheyAreBuilt) {
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(390, 844)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const bool reference = size == glm::ivec2(540, 960);
        Open(size);
        if (HasFatalFailure()) {
            return;
        }
        engine().RunSeconds(0.5);
        ExpectLabelsClearOfTheHouses("the start");
        if (reference) {
            ExpectEveryLabelReadable("the start");
        }

        Build(5);
        GateDisplay& gate = *player().myGate;
        // Just short of the door, where a delivering player stands.
        player().transform().SetPosition(gate.transform().position() + glm::vec3(0, 0, -1.0f));
        engine().RunSeconds(2.0);  // the camera comes up behind
        ExpectLabelsClearOfTheHouses("at the house");
        if (reference) {
            ExpectEveryLabelReadable("at the house");
        }
    }
}

}  // namespace
}  // namespace stackyard::app
