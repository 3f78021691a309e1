/*
 * Exercises a supply zone from its authored fields to its running stock, in a world of one zone
 * that runs frame by frame. The running tests author the layout first, then call Start, and only
 * then advance the engine, because flags, pool size and slots must be in place when the zone
 * spawns. The checks separate two states of a prop: active as the child of a slot, or pooled,
 * inactive and without a parent. Two further tests never run the zone and look at the content
 * check alone, directly and through the content loader.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/SceneTypes.h"
#include "tests/game/materials/MaterialsWorld.h"

namespace stackyard {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::MaterialsWorld;
using ZoneLayout = MaterialsWorld::ZoneLayout;

// The flags decide first and the authored index is the fallback: brick and wood together give
// kWood, while no flag leaves both myIndex and the text "Authored" alone. Paint has no flag in the
// table and is reached by index; it alone stocks from the paint template.
TEST(ZoneDisplayTest, FlagsGiveTheKindLabelAndTemplateOfEveryPooledProp) {
    struct Case {
        const char* name;
        bool brick, metal, wood;
        int myIndex;
        int kind;
        const char* label;
        bool paintPool;
    };
    const Case cases[] = {
        {"bricks", true, false, false, 0, kBrick, "Bricks", false},
        {"metals", false, true, false, 0, kMetal, "Metals", false},
        {"brick and wood: wood wins", true, false, true, 0, kWood, "Woods", false},
        {"paint", false, false, false, kPaint, kPaint, "Paints", true},
        {"no flag keeps its label", false, false, false, kMetal, kMetal, "Authored", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialsWorld w;
        // Fields left out of the initialiser, here the slots, take the layout's defaults, which
        // give four slots. Six props therefore leave two in the pool.
        w.AuthorZone({.brick = c.brick,
                      .metal = c.metal,
                      .wood = c.wood,
                      .myIndex = c.myIndex,
                      .spawnPropCount = 6});
        w.Start();
        w.engine.RunFrame();
        ASSERT_EQ(w.levels->zoneList.size(), 1u);
        ZoneDisplay& zone = w.Zone(0);
        EXPECT_EQ(zone.myIndex, c.kind);
        EXPECT_EQ(zone.myTypeText->text, c.label);
        ASSERT_EQ(zone.myPropList.size(), 6u);
        for (const auto& prop : zone.myPropList) {
            EXPECT_EQ(prop->FindComponent<PropTyper>()->myIndex, c.kind);
            EXPECT_EQ(prop->FindComponent<PropDisplay>()->paint, c.paintPool);
            // Only props put on a slot carry the zone's flags.
            EXPECT_EQ(prop->FindComponent<PropTyper>()->wood, c.wood && prop->activeFlag());
        }
    }
}

TEST(ZoneDisplayTest, SpawnStocksEverySlotFromAPoolListedWithTheLevel) {
    MaterialsWorld w;
    w.AuthorZone({.brick = true, .spawnPropCount = 6});
    w.Start();
    // 0.6 s gives the pop-in time to reach the full local scale of 2; an earlier check could catch
    // a prop still growing.
    w.engine.RunSeconds(0.6);
    ZoneDisplay& zone = w.Zone(0);
    ASSERT_EQ(zone.myPropList.size(), 6u);
    // Collects addresses, so one prop found on two slots would leave fewer than four entries.
    std::set<const SceneObject*> placed;
    for (SceneObject* slot : MaterialsWorld::Slots(zone)) {
        ASSERT_EQ(slot->children().size(), 1u);
        SceneObject* prop = MaterialsWorld::PropOn(*slot);
        EXPECT_TRUE(prop->activeFlag());
        EXPECT_EQ(prop->transform.localPosition(), glm::vec3(0.0f));
        EXPECT_EQ(prop->transform.position(), slot->transform.position());
        EXPECT_EQ(prop->transform.localScale(), glm::vec3(2.0f)) << "popped in";
        placed.insert(prop);
    }
    EXPECT_EQ(placed.size(), 4u);
    int pooled = 0;
    for (const auto& prop : zone.myPropList) {
        // Membership goes by identity. A prop belongs to levelList whether it has been shown or
        // not, but enters propList only once it has stood on a slot, hence six props here and four
        // entries there.
        const bool inLevel = std::any_of(w.levels->levelList.begin(), w.levels->levelList.end(),
                                         [&](const auto& entry) { return entry == prop; });
        EXPECT_TRUE(inLevel);
        if (!prop->activeFlag()) {
            EXPECT_EQ(prop->parent(), nullptr);
            ++pooled;
        }
    }
    EXPECT_EQ(pooled, 2);
    EXPECT_EQ(w.levels->propList.size(), 4u) << "only props that have been shown";
}

// Five props for four slots, so the loop also covers one still in the pool: colour and colour
// index do not wait for a prop to be placed.
TEST(ZoneDisplayTest, PaintZoneColoursEachPropsOwnPaintMesh) {
    const Color red{1, 0, 0, 1};
    MaterialsWorld w;
    w.AuthorZone({.myIndex = kPaint, .spawnPropCount = 5, .colour = red, .colorIndex = 2});
    w.Start();
    std::set<const Material*> materials;
    for (const auto& prop : w.Zone(0).myPropList) {
        const MorphRenderer& mesh = *prop->FindComponent<PropDisplay>()->myPaintMesh;
        // A copy whose myPaintMesh still pointed at the template's child would pass the colour
        // check, so the parent is compared as well.
        EXPECT_EQ(mesh.sceneObject().parent(), prop.Get()) << "the copy's own mesh";
        EXPECT_EQ(mesh.color(), red);
        EXPECT_EQ(prop->FindComponent<PropTyper>()->colorIndex, 2);
        materials.insert(mesh.assetMaterial.get());
    }
    // Five distinct addresses mean each copy has a material instance of its own; with a shared
    // one, colouring one prop would colour the others.
    EXPECT_EQ(materials.size(), 5u);
    EXPECT_EQ(w.paintMaterial->color, Color::White()) << "the template's material is kept";
}

TEST(ZoneDisplayTest, APoolSmallerThanTheSlotsLeavesTheRestEmptyAndKeepsRefilling) {
    MaterialsWorld w;
    w.AuthorZone({.wood = true, .spawnPropCount = 2, .slots = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
    w.Start();
    ZoneDisplay& zone = w.Zone(0);
    std::vector<SceneObject*> slots = MaterialsWorld::Slots(zone);
    EXPECT_NE(MaterialsWorld::PropOn(*slots[0]), nullptr);
    EXPECT_NE(MaterialsWorld::PropOn(*slots[1]), nullptr);
    EXPECT_EQ(MaterialsWorld::PropOn(*slots[2]), nullptr);

    w.game->StartGame();
    // Carries the refill past its three-second opening wait while a slot is empty and the pool has
    // nothing to give, a state that must not end it.
    w.engine.RunSeconds(3.5);
    // This leaves one free prop for two empty slots. At equal z the lower x goes first, so the
    // slot at x = 1 gets it and the one at x = 2 stays empty.
    MaterialsWorld::Empty(*slots[1]);
    w.engine.RunSeconds(2.0);
    EXPECT_NE(MaterialsWorld::PropOn(*slots[1]), nullptr) << "the refill still runs";
    EXPECT_EQ(MaterialsWorld::PropOn(*slots[2]), nullptr);
}

TEST(ZoneDisplayTest, ContentCheckReportsWhatTheZoneCannotStock) {
    struct Case {
        const char* name;
        ZoneLayout layout;
        bool dropSlots;
        bool dropPaintTemplate;
        const char* error;  // nullptr: the zone is fine
    };
    const Case cases[] = {
        {"enough props", {.brick = true, .spawnPropCount = 4}, false, false, nullptr},
        {"pool below the slots",
         {.brick = true, .spawnPropCount = 3},
         false,
         false,
         "spawnPropCount 3 is below the 4 slots of spawnPositions"},
        {"no slots", {.brick = true}, true, false, "spawnPositions names no object"},
        {"paint without its template",
         {.myIndex = kPaint},
         false,
         true,
         "paintPropPrefab names no prop template"},
        {"no such kind", {.myIndex = 7}, false, false, "myIndex 7 is no kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialsWorld w;
        ZoneDisplay& zone = w.AuthorZone(c.layout);
        // The references are cleared after authoring and before the check, so the rest of the zone
        // stays valid and the missing reference is all there is to report.
        if (c.dropSlots) {
            zone.spawnPositions = nullptr;
        }
        if (c.dropPaintTemplate) {
            zone.paintPropPrefab = nullptr;
        }
        AuthoredCheck check;
        zone.CheckAuthored(check);
        if (c.error) {
            // ElementsAre with a single matcher demands exactly one error, so a case also fails
            // when its fault sets off a second message.
            EXPECT_THAT(check.errors(), ElementsAre(HasSubstr(c.error)));
        } else {
            EXPECT_TRUE(check.ok());
        }
    }
}

TEST(ZoneDisplayTest, ContentLoaderNamesTheLevelFileOfAShortPool) {
    // Types are registered before the load because the loader resolves names such as "ZoneDisplay"
    // in the JSON through these registries.
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterSceneTypes(components);
    RegisterGameTypes(components, assets);
    ContentFiles files;
    files.Add("templates/brick.json", R"({"root": {"components": [{"type": "PropTyper"}]}})");
    // "spawnPositions" refers to an object by its id, and that object's children a and b are the
    // two slots held against a spawnPropCount of 1.
    files.Add("levels/one.json", R"({"root": {"children": [
        {"id": "zone", "components": [{"type": "ZoneDisplay", "fields": {
            "brick": true, "spawnPropCount": 1, "spawnPositions": "slots",
            "propPrefab": {"template": "templates/brick.json"}}}],
         "children": [{"id": "slots", "children": [{"name": "a"}, {"name": "b"}]}]}]}})");
    ContentLoadResult loaded = ContentLoader(components, assets).Load(files);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_THAT(loaded.errors[0].ToString(),
                AllOf(HasSubstr("levels/one.json"),
                      HasSubstr("ZoneDisplay: spawnPropCount 1 is below the 2 slots")));
}

// Records the time each slot gets a prop.
struct FillLog {
    struct Fill {
        size_t slot;
        double at;
    };
    // Grows across calls to Run, so a later call that sees no fill leaves the size as it was.
    std::vector<Fill> fills;
    // Compares the slots before and after each frame and logs a change from empty to stocked. The
    // time is read after the frame, and fills in the same frame are logged in slot order. A slot
    // emptied and refilled within one frame goes unnoticed.
    void Run(MaterialsWorld& w, const std::vector<SceneObject*>& slots, double seconds) {
        const double end = w.engine.time.time + seconds;
        while (w.engine.time.time < end) {
            std::vector<bool> before;
            for (SceneObject* slot : slots) {
                before.push_back(MaterialsWorld::PropOn(*slot) != nullptr);
            }
            w.engine.RunFrame();
            for (size_t i = 0; i < slots.size(); ++i) {
                if (!before[i] && MaterialsWorld::PropOn(*slots[i])) {
                    fills.push_back({i, w.engine.time.time});
                }
            }
        }
    }
};

// With four slots empty the passes take 4 / 2 = 2, then 2 / 2 = 1, and the last slot still gets
// its pass although half of one is less than one. Lower z goes first and lower x breaks the tie: C
// at x = -1, then B1 and B2 at x = 1 in child order, then A at z = 1, which gives 2, 1, 3, 0.
TEST(ZoneDisplayTest, RefillTakesFrontmostThenLeftmostAndHalfTheEmptySlotsAPass) {
    MaterialsWorld w;
    // Child order: A, B1, C, B2, E. B1 and B2 share a place; E stays stocked.
    w.AuthorZone({.metal = true,
                  .spawnPropCount = 5,
                  .slots = {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {5, 0, 3}}});
    w.Start();
    w.game->StartGame();
    // Lets the three-second wait run out with every slot stocked, so the passes are already under
    // way when four slots are emptied at once.
    w.engine.RunSeconds(4.0);
    std::vector<SceneObject*> slots = MaterialsWorld::Slots(w.Zone(0));
    for (size_t i : {0u, 1u, 2u, 3u}) {
        MaterialsWorld::Empty(*slots[i]);
    }
    FillLog log;
    log.Run(w, slots, 4.0);
    ASSERT_EQ(log.fills.size(), 4u);
    EXPECT_THAT(std::vector<size_t>(
                    {log.fills[0].slot, log.fills[1].slot, log.fills[2].slot, log.fills[3].slot}),
                ElementsAre(2u, 1u, 3u, 0u));
    // Fills are dated by frame, so a gap may be off by one frame of 1/60 s; 1e-9 absorbs rounding.
    const double frame = 1.0 / 60.0 + 1e-9;
    EXPECT_NEAR(log.fills[1].at - log.fills[0].at, 0.1, frame) << "two in the first pass";
    EXPECT_NEAR(log.fills[2].at - log.fills[1].at, 0.85, frame) << "then one a pass";
    EXPECT_NEAR(log.fills[3].at - log.fills[2].at, 0.85, frame);
}

TEST(ZoneDisplayTest, RefillWaitsForTheGameThenThreeSecondsAndStopsForGoodWhenItEnds) {
    for (const bool runningAtFirstFrame : {false, true}) {
        SCOPED_TRACE(runningAtFirstFrame ? "running at the zone's first frame" : "started later");
        MaterialsWorld w;
        // An inactive zone has no first frame yet, which lets the test choose whether the game is
        // already running when that frame comes.
        w.AuthorZone({.brick = true, .spawnPropCount = 4}).sceneObject().SetActiveFlag(false);
        w.Start();
        // The argument true includes inactive objects in the search; without it the zone could not
        // be found here.
        ZoneDisplay& zone = *w.engine.scene.FindComponents<ZoneDisplay>(true)[0];
        if (runningAtFirstFrame) {
            w.game->StartGame();
        }
        zone.sceneObject().SetActiveFlag(true);
        w.engine.RunFrame();  // the zone's first frame: spawned
        std::vector<SceneObject*> slots = MaterialsWorld::Slots(zone);
        MaterialsWorld::Empty(*slots[0]);
        FillLog log;
        if (!runningAtFirstFrame) {
            log.Run(w, slots, 5.0);
            EXPECT_TRUE(log.fills.empty()) << "nothing before the game runs";
            w.game->StartGame();
        }
        const double started = w.engine.time.time;
        log.Run(w, slots, 5.0);
        ASSERT_EQ(log.fills.size(), 1u);
        EXPECT_GE(log.fills[0].at - started, 3.0 - 1e-9);
        // With the game already running the wait may end 1.5 frames late at most. When the game
        // starts later, the bound of 3.2 s also leaves 0.2 s for the zone to notice.
        EXPECT_LT(log.fills[0].at - started, runningAtFirstFrame ? 3.0 + 1.5 / 60 : 3.2);

        w.game->LevelComplete();
        MaterialsWorld::Empty(*slots[1]);
        // Three seconds without a running game give the refill time to end. Slot 1 stays empty as
        // the opening that a revived routine would fill.
        log.Run(w, slots, 3.0);
        w.game->StartGame();  // the routine has ended: a new run does not revive it
        log.Run(w, slots, 5.0);
        EXPECT_EQ(log.fills.size(), 1u);
    }
}

}  // namespace
}  // namespace stackyard
