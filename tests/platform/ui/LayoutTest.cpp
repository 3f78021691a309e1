#include <gtest/gtest.h>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Template.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SafeArea.h"
#include "tests/platform/ui/UiTestScene.h"

namespace stackyard {
namespace {

void ExpectRect(const UiRect& rect, glm::vec2 min, glm::vec2 size, const std::string& what) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(rect.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(rect.size.y, size.y, 1e-3f) << what;
}

TEST(LayoutTest, AnchoredWidgetsKeepTheirPlaceOnEveryScreen) {
    // A corner button 20 units in from the top right, and a bar stretched along
    // the bottom with 20 units of margin each side, 30 up.
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
        glm::vec2 buttonMin, buttonSize, buttonPivot, barMin, barSize;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f, {860, 1800}, {200, 100}, {1060, 1900}, {20, 30}, {1040, 50}},
        // A taller, half-resolution phone: fitted by width, so the canvas is
        // 1080 x 2340 units at half a pixel each.
        {{540, 1170}, 0.0f, 0.5f, {430, 1110}, {100, 50}, {530, 1160}, {10, 15}, {520, 25}},
        // Fitted half by width, half by height: twice as wide, same height.
        {{2160, 1920},
         0.5f,
         std::sqrt(2.0f),
         {2160 - 220 * std::sqrt(2.0f), 1920 - 120 * std::sqrt(2.0f)},
         {200 * std::sqrt(2.0f), 100 * std::sqrt(2.0f)},
         {2160 - 20 * std::sqrt(2.0f), 1920 - 20 * std::sqrt(2.0f)},
         {20 * std::sqrt(2.0f), 30 * std::sqrt(2.0f)},
         {2160 - 40 * std::sqrt(2.0f), 50 * std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        UiTestScene scene;
        scene.engine.input.SetScreenSize(c.screen);
        scene.canvas->matchWidthOrHeight = c.match;
        SceneObject& button = scene.Widget("button", nullptr, {-20, -20}, {200, 100});
        auto* rect = button.FindComponent<UiBox>();
        rect->anchorLow = rect->anchorHigh = rect->pivot = {1, 1};
        auto& bar = *scene.Widget("bar", nullptr, {0, 30}, {-40, 50}).FindComponent<UiBox>();
        bar.anchorLow = {0, 0};
        bar.anchorHigh = {1, 0};
        bar.pivot = {0.5f, 0};
        scene.engine.RunFrame();

        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_NEAR(scene.canvas->scaleFactor(), c.scale, 1e-4f) << what;
        ExpectRect(rect->screenRect(), c.buttonMin, c.buttonSize, what + " button");
        ExpectRect(bar.screenRect(), c.barMin, c.barSize, what + " bar");
        // The transform is the widget's place: its world position is in pixels.
        EXPECT_NEAR(button.transform.position().x, c.buttonPivot.x, 1e-2f) << what;
        EXPECT_NEAR(button.transform.position().y, c.buttonPivot.y, 1e-2f) << what;
    }
}

TEST(LayoutTest, ChildrenSitInTheirParentsRectAndScaleAboutItsPivot) {
    UiTestScene scene;
    SceneObject& panel = scene.Widget("panel", nullptr, {0, 0}, {400, 200});
    auto& inner = *scene.Widget("inner", &panel, {0, 0}, {-20, -20}).FindComponent<UiBox>();
    inner.anchorLow = {0, 0};
    inner.anchorHigh = {1, 1};
    scene.engine.RunFrame();
    ExpectRect(inner.screenRect(), {350, 870}, {380, 180}, "inner");

    panel.transform.SetLocalScale({0.5f, 0.5f, 1});  // the pulse of a banner
    scene.engine.RunFrame();
    ExpectRect(inner.screenRect(), {445, 915}, {190, 90}, "scaled inner");
    EXPECT_EQ(inner.size(), glm::vec2(380, 180));
}

// A phone with a notch at the top and a home bar below: what sits under a
// SafeArea keeps clear of both, wherever the SafeArea sits in the tree, and a
// canvas that fits inside scales so the reference fits the safe part.
TEST(LayoutTest, ASafeAreaCoversTheSafePartOfTheScreenWhateverItsParent) {
    UiTestScene scene;
    scene.engine.input.SetSafeInsets({0, 100, 0, 60});
    scene.canvas->fitsInside = true;
    SceneObject& safe = scene.Widget("safe", nullptr, {300, 300}, {10, 10});
    safe.AttachComponent<SafeArea>();
    SceneObject& button = scene.Widget("button", &safe, {-20, -20}, {200, 100});
    auto& corner = *button.FindComponent<UiBox>();
    corner.anchorLow = corner.anchorHigh = corner.pivot = {1, 1};
    SceneObject& panel = scene.Widget("panel", nullptr, {100, 50}, {400, 200});
    panel.transform.SetLocalScale({0.5f, 0.5f, 1});
    SceneObject& nested = scene.Widget("nested", &panel);
    nested.AttachComponent<SafeArea>();
    scene.engine.RunFrame();

    const float scale = 1760.0f / 1920.0f;
    EXPECT_NEAR(scene.canvas->scaleFactor(), scale, 1e-4f);
    ExpectRect(safe.FindComponent<UiBox>()->screenRect(), {0, 60}, {1080, 1760}, "safe");
    ExpectRect(nested.FindComponent<UiBox>()->screenRect(), {0, 60}, {1080, 1760}, "nested");
    ExpectRect(corner.screenRect(), {1080 - 220 * scale, 1820 - 120 * scale},
               {200 * scale, 100 * scale}, "corner button");

    // The phone turns on its side: the insets change, and so does the layout.
    scene.engine.input.SetScreenSize({1920, 1080});
    scene.engine.RunFrame();
    scene.engine.input.SetSafeInsets({120, 0, 120, 40});
    scene.engine.RunFrame();
    ExpectRect(safe.FindComponent<UiBox>()->screenRect(), {120, 40}, {1680, 1040}, "turned");
}

TEST(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    UiTestScene scene;
    SceneObject& origin = scene.Widget("origin", nullptr, {-300, -600});
    SceneObject& hand = scene.Widget("hand", nullptr, {0, 0});
    auto& rect = *hand.FindComponent<UiBox>();
    scene.engine.RunFrame();

    rect.SetOffset({70, 0});  // visible at once, before any layout
    EXPECT_EQ(hand.transform.position(), glm::vec3(610, 960, 0));

    hand.transform.SetPosition(origin.transform.position());
    scene.engine.RunFrames(2);
    EXPECT_EQ(rect.offset, glm::vec2(-300, -600));
    EXPECT_EQ(hand.transform.position(), glm::vec3(240, 360, 0));

    scene.engine.tweens.LocalPosition(hand, {100, 0, 0}, 0.1f);
    scene.engine.RunSeconds(0.2);
    EXPECT_EQ(rect.offset, glm::vec2(100, 0));
}

TEST(LayoutTest, FadeGroupAlphaMultipliesEverythingBeneathAndHidesAtZero) {
    UiTestScene scene;
    SceneObject& outer = scene.Widget("outer");
    auto& outerGroup = outer.AttachComponent<FadeGroup>();
    outerGroup.alpha = 0.5f;
    SceneObject& inner = scene.Widget("inner", &outer);
    inner.AttachComponent<FadeGroup>().alpha = 0.5f;
    auto& image = scene.Widget("image", &inner).AttachComponent<Image>();
    image.color = {1, 0, 0, 0.8f};
    image.filled = true;
    image.fillFraction = 1.7f;
    scene.engine.RunFrame();
    ASSERT_EQ(scene.ui.drawList().size(), 1u);
    EXPECT_FLOAT_EQ(scene.ui.drawList()[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(scene.ui.drawList()[0].alpha, 0.25f);
    EXPECT_EQ(scene.ui.drawList()[0].fill, 1.0f);

    outerGroup.alpha = 0.0f;
    scene.engine.RunFrame();
    EXPECT_TRUE(scene.ui.drawList().empty());

    // A finish panel fading in: the tween runs from the alpha it finds.
    TweenAlpha(scene.engine.tweens, outerGroup, 1.0f, 2.0f);
    scene.engine.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(outerGroup.alpha, 0.75f);
    scene.engine.RunSeconds(1.0);
    EXPECT_EQ(outerGroup.alpha, 1.0f);
}

TEST(LayoutTest, WidgetsThatCouldNeverBeLaidOutAreReported) {
    Template screen("templates/shop.json");
    SceneObject& root = screen.root();  // a root widget is placed under a canvas later
    root.AttachComponent<UiBox>();
    SceneObject& holder = root.AddChild("holder");
    SceneObject& lost = holder.AddChild("lost");
    lost.AttachComponent<UiBox>();
    SceneObject& bare = root.AddChild("bare");
    bare.AttachComponent<Canvas>();
    auto errors = [](const Component& component) {
        AuthoredCheck check;
        component.CheckAuthored(check);
        return check.errors();
    };
    EXPECT_TRUE(errors(*root.FindComponent<UiBox>()).empty());
    EXPECT_EQ(errors(*lost.FindComponent<UiBox>()),
              std::vector<std::string>{"a widget's parent \"holder\" has no UiBox, so "
                                       "the widget is never laid out"});
    EXPECT_EQ(errors(*bare.FindComponent<Canvas>()),
              std::vector<std::string>{"a canvas needs a UiBox on its object"});
}

TEST(LayoutTest, TheListsReadAfterAFrameHoldNothingDestroyedInIt) {
    UiTestScene scene;
    SceneObject& popup = scene.Widget("popup");
    popup.AttachComponent<Image>();
    scene.Widget("label", &popup).AttachComponent<Image>();
    scene.Widget("stays").AttachComponent<Image>();
    scene.engine.RunFrame();
    ASSERT_EQ(scene.ui.drawList().size(), 3u);

    scene.engine.scene.Destroy(popup);  // gone at the end of the frame, after layout
    scene.engine.RunFrame();
    ASSERT_EQ(scene.ui.drawList().size(), 1u);
    EXPECT_EQ(scene.ui.drawList()[0].rect->sceneObject().name, "stays");
    EXPECT_EQ(scene.ui.TopmostAt({540, 960})->sceneObject().name, "stays");
}

}  // namespace
}  // namespace stackyard
