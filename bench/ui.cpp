// UI figures: laying out a canvas of widgets and hit-testing a press on it.
#include <benchmark/benchmark.h>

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
void LayoutAndHitTest(benchmark::State& state) {
    Engine engine;
    auto& ui = engine.AddSystem<UiSystem>(engine);
    engine.input.SetScreenSize({1080, 2340});
    SceneObject& root = engine.scene.CreateObject("Canvas");
    root.AttachComponent<UiBox>();
    root.AttachComponent<Canvas>();
    const int count = static_cast<int>(state.range(0));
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

}  // namespace
}  // namespace stackyard
