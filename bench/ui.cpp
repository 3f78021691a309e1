// UI figures: laying out a canvas of widgets and hit-testing a press on it.
#include <benchmark/benchmark.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {
namespace {

// A game screen of `count` widgets: panels (image and canvas group) holding
// rows of buttons, each button an image with a label, as the shop and menus are.
void LayoutAndHitTest(benchmark::State& state) {
    Engine engine;
    auto& ui = engine.AddSystem<UiSystem>(engine);
    engine.input.SetScreenSize({1080, 2340});
    GameObject& root = engine.scene.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    const int count = static_cast<int>(state.range(0));
    int made = 0;
    for (int p = 0; made < count; ++p) {
        GameObject& panel = engine.scene.CreateObject("panel", &root);
        auto& rect = panel.AddComponent<RectTransform>();
        rect.anchorMin = {0.0f, 0.1f * static_cast<float>(p % 10)};
        rect.anchorMax = {1.0f, 0.1f * static_cast<float>(p % 10 + 1)};
        rect.sizeDelta = {-40, -10};
        panel.AddComponent<Image>();
        panel.AddComponent<CanvasGroup>().alpha = 0.9f;
        ++made;
        for (int b = 0; b < 4 && made < count; ++b) {
            GameObject& button = engine.scene.CreateObject("button", &panel);
            auto& buttonRect = button.AddComponent<RectTransform>();
            buttonRect.anchorMin = buttonRect.anchorMax = {0.125f + 0.25f * b, 0.5f};
            buttonRect.sizeDelta = {200, 120};
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            ++made;
            if (made < count) {
                GameObject& label = engine.scene.CreateObject("label", &button);
                label.AddComponent<RectTransform>().Stretch();
                label.AddComponent<Text>().text = "100$";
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
