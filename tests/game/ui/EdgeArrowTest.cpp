/*
 * Checks that the edge arrow leads to the right off-screen target, sits at the matching screen
 * edge and disappears once play stops. Each case edits the level template, starts a HudWorld,
 * wires the arrow's widgets by hand, taps to play and reads back the arrow's active flag,
 * rotation, colour and rectangle. The order matters: gates and zones go into the template before
 * Start(), while the widgets need the canvas that Start() creates.
 */
#include <gmock/gmock.h>

#include "game/materials/ZoneDisplay.h"
#include "game/ui/EdgeArrow.h"
#include "tests/game/LevelParts.h"
#include "tests/game/ui/HudWorld.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::AddSlots;
using testing::Carry;
using testing::HudWorld;

// Must run on the template before Start(), so that the zone is part of the level when it is built.
// A kind other than kBrick or kWood would leave both flags off.
void AddZone(SceneObject& level, const char* name, int kind, glm::vec3 at) {
    SceneObject& object = level.AddChild(name);
    object.transform.SetLocalPosition(at);
    auto& zone = object.AttachComponent<ZoneDisplay>();
    zone.brick = kind == kBrick;
    zone.wood = kind == kWood;
}

// The camera looks along +z from (0, 3, -10); the house takes wood first.
// Empty-handed the arrow leads to the nearest wood zone (a brick zone on the
// other side is not asked for), carrying to the house; in view, no arrow.
TEST(EdgeArrowTest, PointsOffScreenToTheHouseWhileCarryingElseToTheNearestZoneOfTheNextKind) {
    struct Case {
        const char* name;
        bool carrying;
        glm::vec3 house;
        glm::vec3 woodZone;
        // When false, turn is never read, because the case ends after the active flag check.
        bool shown;
        float turn;  // degrees from pointing right, counter-clockwise
    };
    const Case cases[] = {
        {"the wood zone in view", false, {0, 0, -40}, {0, 0, 10}, false, 0},
        {"the wood zone to the left", false, {0, 0, 10}, {-40, 0, 10}, true, 180},
        {"the wood zone to the right", false, {0, 0, 10}, {40, 0, 10}, true, 0},
        {"the house behind", true, {0, 0, -40}, {0, 0, 10}, true, -90},
        {"the house to the left", true, {-40, 0, 10}, {0, 0, 10}, true, 180},
        {"the house in view", true, {0, 0, 10}, {-40, 0, 10}, false, 0},
        // Its doorstep off the side but most of it on screen: an arrow would cover it.
        {"the house half in view", true, {-5.9f, 0, 10}, {-40, 0, 10}, false, 0},
    };
    // The first screen equals the canvas reference size, the second is landscape, so insets and
    // edges are also tested where canvas units and pixels differ.
    for (const glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1920, 1080)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(screen.x)));
            HudWorld h;
            SceneObject& body = h.w.playerTemplate.root();
            AddSlots(body, *body.FindComponent<PlayerDisplay>(), 3);
            // Wood at 0 comes before brick at 1, which makes wood the kind an empty-handed player
            // is sent for.
            GateDisplay& gate = AddGate(h.w.levelA.root(), {{kWood, 0.0f}, {kBrick, 1.0f}});
            gate.transform().SetLocalPosition(c.house);
            AddZone(h.w.levelA.root(), "WoodZone", kWood, c.woodZone);
            // The brick zone takes the side opposite the wood: wood at x = -40 puts brick at 40,
            // and wood at 0 does too. An arrow that ignored the kind would then point the wrong
            // way, or show when it should not.
            AddZone(h.w.levelA.root(), "BrickZone", kBrick,
                    {c.woodZone.x > 0 ? -40.0f : 40.0f, 0, 10});
            h.Start(screen);
            SceneObject& edge = h.Cover("Edge");
            SceneObject& arrow = h.Widget("Arrow", &edge);
            auto& pointer = h.Widget("Pointer", &arrow).AttachComponent<Image>();
            auto& edgeArrow = h.canvas->sceneObject().AttachComponent<EdgeArrow>();
            edgeArrow.arrow = arrow;
            edgeArrow.pointer = pointer;
            // Blue differs from each of the kind colours below, so the colour alone tells a house
            // arrow from a zone arrow.
            edgeArrow.houseColor = Color::FromVec4({0, 0, 1, 1});
            edgeArrow.kindColors = {{1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.6f, 0.3f, 1}};
            edgeArrow.kindNames = {"BRICKS", "METAL", "WOOD"};
            edgeArrow.bottomInset = 150.0f;

            h.w.engine.RunSeconds(0.3);  // the gate hides its pieces to build
            EXPECT_FALSE(arrow.activeFlag()) << "no arrow before play";
            h.w.canvas->TapToPlayButtonClick();
            // The load is brick although the house wants wood first, so carrying anything at all
            // must lead to the house.
            if (c.carrying) {
                Carry(*h.w.Player(), {kBrick}, h.w.levels->materialList);
            }
            h.w.engine.RunFrame();
            h.w.engine.RunFrame();
            ASSERT_EQ(arrow.activeFlag(), c.shown);
            if (!c.shown) {
                continue;
            }
            const float turn = pointer.transform().localEuler().z;
            // The remainder folds whole turns away: a reading of 270 against an expected -90
            // differs by 360, which becomes 0, and -180 against 180 also gives 0.
            const float off = std::remainder(turn - c.turn, 360.0f);
            EXPECT_NEAR(off, 0.0f, 12.0f) << "turned " << turn;
            // Compares two truths, so it fails both when a house arrow lacks the house colour and
            // when a zone arrow has it.
            EXPECT_EQ(pointer.color == edgeArrow.houseColor, c.carrying);
            // Whole on screen, at the edge it points to.
            const UiRect& rect = arrow.FindComponent<UiBox>()->screenRect();
            EXPECT_GE(rect.min.x, 0.0f);
            EXPECT_GE(rect.min.y, 0.0f);
            EXPECT_LE(rect.max().x, screen.x);
            EXPECT_LE(rect.max().y, screen.y);
            // The insets are in canvas units but screenRect() is in pixels. On 1920 x 1080 the
            // fitted scale is the smaller of 1920/540 and 1080/960, which is 1.125, so a bottom
            // inset of 150 lands 168.75 pixels up.
            const float scale = h.canvas->scaleFactor();
            const glm::vec2 centre = rect.center();
            if (c.turn == 180) {
                EXPECT_NEAR(centre.x, edgeArrow.inset * scale, 1.0f);
            } else if (c.turn == 0) {
                EXPECT_NEAR(centre.x, screen.x - edgeArrow.inset * scale, 1.0f);
            } else {
                // The one shown case left is the house behind, whose arrow points down and uses
                // the separate bottom inset.
                EXPECT_NEAR(centre.y, edgeArrow.bottomInset * scale, 1.0f);
            }
        }
    }
}

// Once the level is decided the arrow goes.
TEST(EdgeArrowTest, HidesWhenPlayStops) {
    HudWorld h;
    AddGate(h.w.levelA.root(), {{kWood, 0.0f}});
    AddZone(h.w.levelA.root(), "WoodZone", kWood, {-40, 0, 10});
    h.Start();
    SceneObject& arrow = h.Widget("Arrow", &h.Cover("Edge"));
    // Only the arrow itself is wired here; showing and hiding must work without a pointer or
    // colours.
    h.canvas->sceneObject().AttachComponent<EdgeArrow>().arrow = arrow;
    h.w.engine.RunSeconds(0.3);
    h.w.canvas->TapToPlayButtonClick();
    h.w.engine.RunFrame();
    // Without this the final check would also pass for an arrow that had never been shown.
    ASSERT_TRUE(arrow.activeFlag());
    h.w.game->LevelFail();
    h.w.engine.RunFrame();
    EXPECT_FALSE(arrow.activeFlag());
}

}  // namespace
}  // namespace stackyard
