#include <gtest/gtest.h>

#include "game/ui/HouseLabels.h"
#include "game/ui/OneHint.h"
#include "game/ui/SteadyLabel.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RichText.h"
#include "tests/game/ui/HudWorld.h"

namespace stackyard {
namespace {

using testing::HudWorld;

// A world label ("0/8", 0.5 m type on a 3 x 0.7 m canvas) standing alone.
SteadyLabel& AddLabel(HudWorld& h, glm::vec3 at, float pixels, bool keepOnScreen) {
    SceneObject& object = h.w.engine.scene.CreateObject("Label");
    object.transform.SetPosition(at);
    object.AttachComponent<UiBox>().addedSize = {3.0f, 0.7f};
    object.AttachComponent<Canvas>().worldSpace = true;
    object.AttachComponent<RichText>().fontSize = 0.5f;
    auto& label = object.AttachComponent<SteadyLabel>();
    label.pixels = pixels;
    label.keepOnScreen = keepOnScreen;
    return label;
}

// How tall and wide the label's rectangle shows, and its centre, in pixels.
UiRect SeenRect(const HudWorld& h, const SceneObject& label, glm::vec2 screen) {
    const glm::mat4 model = label.transform.localToWorld();
    const glm::vec2 half = label.FindComponent<UiBox>()->addedSize * 0.5f;
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec2 corner :
         {-half, half, glm::vec2(-half.x, half.y), glm::vec2(half.x, -half.y)}) {
        const glm::vec3 world = glm::vec3(model * glm::vec4(corner, 0.0f, 1.0f));
        const glm::vec2 seen(h.camera->WorldToScreenPoint(world, screen));
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    return {low, high - low};
}

// Near or far, on a small phone or a large one, the text keeps its size on
// the screen in proportion to the HUD, and stands where it was put.
TEST(SteadyLabelTest, KeepsItsSizeOnScreenAtAnyDistanceScaledWithTheScreen) {
    const struct {
        glm::vec2 screen;
        float distance;
        float uiScale;  // the HUD's: its 540 x 960 fitted in the screen
    } cases[] = {
        {{540, 960}, 8.0f, 1.0f},
        {{540, 960}, 40.0f, 1.0f},
        {{390, 844}, 25.0f, 390.0f / 540.0f},
        {{1080, 2400}, 25.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + " at " + std::to_string(c.distance));
        HudWorld h;
        h.Start(c.screen);
        const glm::vec3 at{1.0f, 1.0f, -10.0f + c.distance};
        SteadyLabel& label = AddLabel(h, at, 20.0f, false);
        h.w.engine.RunFrames(2);
        const UiRect seen = SeenRect(h, label.sceneObject(), c.screen);
        // 0.7 of 0.5 m type is 1.4 lines of 20 pixels.
        EXPECT_NEAR(seen.size.y, 20.0f * 1.4f * c.uiScale, 0.5f);
        EXPECT_NEAR(seen.size.x, 20.0f * 6.0f * c.uiScale, 1.0f);
        const glm::vec2 wanted(h.camera->WorldToScreenPoint(at, c.screen));
        EXPECT_NEAR(glm::distance(seen.center(), wanted), 0.0f, 0.5f);
        EXPECT_NEAR(glm::dot(label.transform().forward(), h.camera->transform().forward()), 1.0f,
                    1e-5f)
            << "it faces the camera";
    }
}

TEST(SteadyLabelTest, KeptOnScreenItSlidesInFromTheEdgeWholeElseItStaysOnItsPoint) {
    for (const bool kept : {true, false}) {
        HudWorld h;
        h.Start();
        const glm::vec3 at{-6.2f, 3.0f, 10.0f};  // at the left edge: half off the screen
        SteadyLabel& label = AddLabel(h, at, 20.0f, kept);
        h.w.engine.RunFrames(2);
        const UiRect seen = SeenRect(h, label.sceneObject(), {540, 960});
        if (kept) {
            EXPECT_GE(seen.min.x, 8.0f - 0.5f) << "inside the screen, less its margin";
        } else {
            EXPECT_LT(seen.min.x, 0.0f);
        }
    }
}

// Where a house's column of labels goes: over the house when there is room
// under the HUD strip (above the player too, where it stands in the way),
// else beside it away from the middle, else on the other side; and where
// nothing fits, over it all the same.
TEST(HouseLabelsTest, TheColumnStandsOverTheHouseElseBesideItAwayFromTheMiddle) {
    const glm::vec2 screen{540, 960};
    const glm::vec2 column{200, 100};
    const UiRect nearHouse{{220, 300}, {100, 150}};
    const struct {
        const char* name;
        UiRect house;
        std::optional<UiRect> player;
        UiRect place;
    } cases[] = {
        {"over the house", nearHouse, std::nullopt, {{170, 460}, column}},
        {"over the player in front",
         nearHouse,
         UiRect{{250, 250}, {60, 300}},
         {{170, 560}, column}},
        {"a player aside is no matter",
         nearHouse,
         UiRect{{40, 250}, {60, 300}},
         {{170, 460}, column}},
        {"kept inside the screen", {{-40, 300}, {100, 150}}, std::nullopt, {{8, 460}, column}},
        {"no room over it: beside it, away from the middle",
         {{290, 760}, {30, 40}},
         std::nullopt,
         {{330, 730}, column}},
        {"left of the middle, to its left",
         {{230, 760}, {30, 40}},
         std::nullopt,
         {{20, 730}, column}},
        {"slid in from the screen's edge, still clear of it",
         {{310, 760}, {20, 40}},
         std::nullopt,
         {{332, 730}, column}},
        {"no room to its left: on its right",
         {{160, 760}, {40, 40}},
         std::nullopt,
         {{210, 730}, column}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UiRect place =
            HouseLabels::ColumnPlace(c.house, c.player, column, screen, 10.0f, 130.0f, 8.0f);
        EXPECT_EQ(place.min, c.place.min);
        EXPECT_EQ(place.size, c.place.size);
    }
    // Nowhere beside it either (a house as wide as the screen): over it.
    const UiRect wide{{0, 760}, {540, 40}};
    EXPECT_EQ(HouseLabels::ColumnPlace(wide, std::nullopt, column, screen, 10.0f, 130.0f, 8.0f).min,
              glm::vec2(170, 810));
}

// A label narrower than its column stands as near the house as the column
// lets it: centred over it, against its side when the column is beside it,
// leaning in when the column was slid in from the screen's edge.
TEST(HouseLabelsTest, ANarrowLabelKeepsToItsHouseWithinTheColumn) {
    const struct {
        const char* name;
        UiRect column;
        UiRect house;
        float width;
        float centreX;
    } cases[] = {
        {"over the house", {{170, 460}, {200, 100}}, {{220, 300}, {100, 150}}, 80, 270},
        {"right of the house: against its side",
         {{186, 677}, {233, 119}},
         {{114, 699}, {62, 76}},
         90,
         231},
        {"left of the house: against its side",
         {{60, 500}, {230, 100}},
         {{300, 480}, {200, 150}},
         100,
         240},
        {"slid in from the edge: towards the house",
         {{322, 460}, {210, 100}},
         {{480, 300}, {120, 150}},
         60,
         502},
        {"as wide as the column: its middle",
         {{186, 677}, {233, 119}},
         {{114, 699}, {62, 76}},
         233,
         302.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(HouseLabels::LabelCentreX(c.column, c.house, c.width), c.centreX);
    }
}

// Of three hints that want to show, only the first is seen; the others wait
// faded out, still active, and come back as the first goes.
TEST(OneHintTest, OnlyTheMostImportantHintShowsTheOthersWaitActive) {
    HudWorld h;
    h.Start();
    SceneObject& host = h.Cover("Hints");
    auto& arbiter = host.AttachComponent<OneHint>();
    std::vector<FadeGroup*> groups;
    for (const char* name : {"Rule", "Steer", "Step"}) {
        SceneObject& hint = h.Widget(name, &host);
        groups.push_back(&hint.AttachComponent<FadeGroup>());
        hint.SetActiveFlag(false);
        arbiter.hints.emplace_back(hint);
    }
    const auto hint = [&](size_t k) -> SceneObject& { return *arbiter.hints[k]; };
    h.w.engine.RunFrame();
    EXPECT_EQ(arbiter.shown(), nullptr);

    hint(2).SetActiveFlag(true);
    hint(1).SetActiveFlag(true);
    h.w.engine.RunFrame();
    EXPECT_EQ(arbiter.shown(), &hint(1));
    EXPECT_EQ(groups[1]->alpha, 1.0f);
    EXPECT_EQ(groups[2]->alpha, 0.0f);
    EXPECT_TRUE(hint(2).activeFlag()) << "it waits, still active";

    hint(0).SetActiveFlag(true);
    h.w.engine.RunFrame();
    EXPECT_EQ(arbiter.shown(), &hint(0));
    EXPECT_EQ(groups[1]->alpha, 0.0f);

    hint(0).SetActiveFlag(false);
    hint(1).SetActiveFlag(false);
    h.w.engine.RunFrame();
    EXPECT_EQ(arbiter.shown(), &hint(2));
    EXPECT_EQ(groups[2]->alpha, 1.0f);
    EXPECT_EQ(groups[1]->alpha, 1.0f) << "shown as authored when it comes again";
}

}  // namespace
}  // namespace stackyard
