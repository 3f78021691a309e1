// UI figures: laying out a canvas of widgets and hit-testing a press on it,
// a frame that finds nothing on the screen changed, and one in which a single
// widget moved (an arrow at the screen's edge, a flying coin), and one of a
// win's confetti.
#include <benchmark/benchmark.h>

#include "game/feedback/ScreenConfetti.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {
namespace {

// A game screen of `count` widgets: panels (image and canvas group) holding
// rows of buttons, each button an image with a label, as the shop and menus are.
int BuildScreen(Engine& engine, int count) {
    engine.input.SetScreenSize({1080, 2340});
    SceneObject& root = engine.scene.CreateObject("Canvas");
    root.AttachComponent<UiBox>();
    root.AttachComponent<Canvas>();
    int made = 0;
    for (int p = 0; made < count; ++p) {
        SceneObject& panel = engine.scene.CreateObject("panel", &root);
        auto& rect = panel.AttachComponent<UiBox>();
        rect.anchorLow = {0.0f, 0.1f * static_cast<float>(p % 10)};
        rect.anchorHigh = {1.0f, 0.1f * static_cast<float>(p % 10 + 1)};
        rect.addedSize = {-40, -10};
        panel.AttachComponent<Image>();
        panel.AttachComponent<FadeGroup>().alpha = 0.9f;
        ++made;
        for (int b = 0; b < 4 && made < count; ++b) {
            SceneObject& button = engine.scene.CreateObject("button", &panel);
            auto& buttonRect = button.AttachComponent<UiBox>();
            buttonRect.anchorLow = buttonRect.anchorHigh = {0.125f + 0.25f * b, 0.5f};
            buttonRect.addedSize = {200, 120};
            button.AttachComponent<Image>();
            button.AttachComponent<Button>();
            ++made;
            if (made < count) {
                SceneObject& label = engine.scene.CreateObject("label", &button);
                label.AttachComponent<UiBox>().Stretch();
                label.AttachComponent<Text>().text = "100$";
                ++made;
            }
        }
    }
    return made;
}

// A full layout of the screen and a press hit-tested on it.
void LayoutAndHitTest(benchmark::State& state) {
    Engine engine;
    auto& ui = engine.AddSystem<UiSystem>(engine);
    const int made = BuildScreen(engine, static_cast<int>(state.range(0)));
    ui.Layout();
    glm::vec2 press{140, 117};
    for (auto _ : state) {
        ui.Layout();
        benchmark::DoNotOptimize(ui.HitTest(press));
        press.x = press.x > 1000 ? 140 : press.x + 37;
    }
    state.counters["widgets"] = made;
}
BENCHMARK(LayoutAndHitTest)->Arg(200)->Unit(benchmark::kMicrosecond);

// The UI's share of a frame in which nothing on the screen changed: the
// check that the last layout still holds.
void UnchangedFrame(benchmark::State& state) {
    Engine engine;
    auto& ui = engine.AddSystem<UiSystem>(engine);
    const int made = BuildScreen(engine, static_cast<int>(state.range(0)));
    engine.RunFrame();
    for (auto _ : state) {
        ui.AfterRoutines(engine.fixedFrameTime());
    }
    state.counters["widgets"] = made;
}
BENCHMARK(UnchangedFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// A frame in which one button moved: it and its label are laid out again.
void OneWidgetMovedFrame(benchmark::State& state) {
    Engine engine;
    auto& ui = engine.AddSystem<UiSystem>(engine);
    const int made = BuildScreen(engine, static_cast<int>(state.range(0)));
    engine.RunFrame();
    UiBox* moving = nullptr;
    for (UiBox* rect : engine.scene.roots().front()->FindAllInTree<UiBox>()) {
        if (rect->sceneObject().name == "button") {
            moving = rect;  // the last one
        }
    }
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 50.0f ? 0.0f : x + 1.0f;
        moving->SetOffset({x, 0.0f});
        ui.AfterRoutines(engine.fixedFrameTime());
    }
    state.counters["widgets"] = made;
}
BENCHMARK(OneWidgetMovedFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// A frame of a win's screen confetti: `range` pieces in the air over the
// screen of 200 widgets, each moved, turned and laid out again.
void ConfettiFrame(benchmark::State& state) {
    Engine engine;
    auto& ui = engine.AddSystem<UiSystem>(engine);
    BuildScreen(engine, 200);
    SceneObject& layer = engine.scene.CreateObject("confetti", engine.scene.roots().front().get());
    layer.AttachComponent<UiBox>().Stretch();
    auto& confetti = layer.AttachComponent<ScreenConfetti>();
    for (int k = 0; k < state.range(0); ++k) {
        SceneObject& piece = engine.scene.CreateObject("piece", &layer);
        auto& rect = piece.AttachComponent<UiBox>();
        rect.anchorLow = rect.anchorHigh = {0.0f, 0.0f};
        rect.addedSize = {26, 13};
        piece.AttachComponent<Image>();
        piece.SetActiveFlag(false);
        confetti.pieces.emplace_back(piece);
    }
    // In the air for the whole measurement: thrown, they come to a stop.
    confetti.seconds = 1e6f;
    confetti.gravity = 0.0f;
    confetti.drag = 20.0f;
    engine.RunFrame();
    confetti.Burst();
    engine.RunFrames(30);
    const double dt = engine.fixedFrameTime();
    for (auto _ : state) {
        confetti.OnFrame();
        ui.AfterRoutines(dt);
    }
    state.counters["flying"] = confetti.flying();
}
BENCHMARK(ConfettiFrame)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
