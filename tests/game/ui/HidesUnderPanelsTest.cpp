#include <gmock/gmock.h>

#include "game/ui/FinishShowcase.h"
#include "game/ui/HidesUnderPanels.h"
#include "game/ui/ScreenPanels.h"
#include "platform/ui/FadeGroup.h"
#include "tests/game/ui/HudWorld.h"

namespace stackyard {
namespace {

using testing::HudWorld;

// A world label straight ahead of the camera (the middle of the screen), a
// panel that can be put over it, one in a corner, and a full-screen panel.
struct PanelsWorld {
    PanelsWorld() {
        h.Start();
        SceneObject& sign = h.w.engine.scene.CreateObject("Sign");
        // The same height as the camera, so the sign projects to the middle of the screen.
        sign.transform.SetPosition({0, 3, 0});
        sign.AttachComponent<UiBox>().addedSize = {2.0f, 0.8f};
        sign.AttachComponent<Canvas>().worldSpace = true;
        sign.AttachComponent<Text>().text = "0/8";
        group = &sign.AttachComponent<FadeGroup>();
        label = &sign.AttachComponent<HidesUnderPanels>();
        // Shorter than the 0.15 second waits in the test, so each of those covers a whole fade.
        label->fadeSeconds = 0.1f;

        // Centred on half of 540 x 960, it spans x 120 to 420 and y 440 to 520, over the label.
        // The badge spans x 5 to 155 and y 897 to 943, well clear of it.
        middle = &h.Widget("Card", nullptr, {270, 480}, {300, 80});
        corner = &h.Widget("Badge", nullptr, {80, 920}, {150, 46});
        whole = &h.Cover("Finish");
        whole->AttachComponent<FadeGroup>();
        middle->SetActiveFlag(false);
        whole->SetActiveFlag(false);
        auto& panels = h.canvas->sceneObject().AttachComponent<ScreenPanels>();
        panels.panels = {middle->FindComponent<UiBox>(), corner->FindComponent<UiBox>()};
        panels.fullScreen = {*whole};
    }
    float AlphaAfter(double seconds) {
        h.w.engine.RunSeconds(seconds);
        return group->alpha;
    }

    HudWorld h;
    FadeGroup* group = nullptr;
    HidesUnderPanels* label = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* corner = nullptr;
    SceneObject* whole = nullptr;
};

TEST(HidesUnderPanelsTest, AWorldLabelFadesOutWhileAPanelLiesOverItOrAFullScreenPanelIsUp) {
    PanelsWorld p;
    EXPECT_EQ(p.AlphaAfter(0.2), 1.0f) << "only the corner badge is up, away from the label";
    EXPECT_FALSE(p.label->covered());

    p.middle->SetActiveFlag(true);
    // One frame is a sixth of the 0.1 second fade, so some alpha must be left.
    EXPECT_GT(p.AlphaAfter(1.0 / 60.0), 0.0f) << "fades, does not blink";
    EXPECT_EQ(p.AlphaAfter(0.15), 0.0f);
    EXPECT_TRUE(p.label->covered());
    p.middle->SetActiveFlag(false);
    EXPECT_EQ(p.AlphaAfter(0.15), 1.0f);

    // A full-screen panel hides it wherever it is, once it is shown at all.
    p.whole->FindComponent<FadeGroup>()->alpha = 0.0f;
    p.whole->SetActiveFlag(true);
    EXPECT_EQ(p.AlphaAfter(0.15), 1.0f) << "faded out to nothing: not up";
    // A panel that is only partly faded in already counts as up.
    p.whole->FindComponent<FadeGroup>()->alpha = 0.3f;
    EXPECT_EQ(p.AlphaAfter(0.15), 0.0f);
    p.whole->SetActiveFlag(false);
    EXPECT_EQ(p.AlphaAfter(0.15), 1.0f);
}

// While the house that decided the level is on show, the world's labels give
// way to it; they come back once the show is over.
TEST(HidesUnderPanelsTest, AWorldLabelGivesWayWhileTheDecidingHouseIsOnShow) {
    PanelsWorld p;
    auto& showcase = p.h.canvas->sceneObject().AttachComponent<FinishShowcase>();
    p.h.w.canvas->TapToPlayButtonClick();
    EXPECT_EQ(p.AlphaAfter(0.2), 1.0f);
    p.h.w.game->LevelComplete();
    EXPECT_EQ(p.AlphaAfter(0.2), 0.0f);
    ASSERT_TRUE(showcase.holding());
    p.h.w.canvas->finishRect->SetActiveFlag(false);  // the panel is not the point here
    p.h.w.engine.RunSeconds(showcase.panelDelay);
    p.h.w.canvas->finishRect->SetActiveFlag(false);
    EXPECT_EQ(p.AlphaAfter(0.2), 1.0f);
}

}  // namespace
}  // namespace stackyard
