/*
 * Drives an EnemyDisplay through engine frames inside a RaceWorld and checks where it heads, what
 * it picks up and when it stands still. Cases about movement share an order: build the world, let
 * 0.3 s pass if the gate's pieces must hide, add props, call Play, run time, then read the target,
 * the agent's destination or the run flag. Pick-up and gate cases call OnOverlapBegin directly
 * instead of walking the opponent into a collider. Where random draws matter, a case seeds them or
 * picks values at which any draw gives the same result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/AuthoredCheck.h"
#include "tests/game/race/RaceWorld.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::RaceWorld;

// Whether the animator was last sent "Run".
bool Running(const EnemyDisplay& enemy) {
    // The field is looked up by this string, so it has to match the field's name in EnemyDisplay.
    return FieldOf<bool>(enemy, "run");
}

// The RaceWorld constructor has already run a frame, so these checks read what start-up left
// behind: links in both directions, a single log line, and paint off because the gate was built
// without it.
TEST(EnemyDisplayTest, ChoosesTheGatePaintsItsMaterialsAndLogsEachTime) {
    RaceWorld w;
    EXPECT_EQ(w.enemy->myGate.Get(), w.gate);
    EXPECT_EQ(w.gate->_enemyDisplay.Get(), w.enemy);
    EXPECT_EQ(w.engine.log.Lines(), std::vector<std::string>{"Gate Changer"});
    EXPECT_FALSE(w.enemy->paint);
}

TEST(EnemyDisplayTest, TargetIsTheNearestActivePropOfTheNextPieceWithStableTies) {
    RaceWorld w({kWood, kBrick});  // the lowest piece wants wood
    w.engine.RunSeconds(0.3);      // the gate hides its pieces
    // Seen from the opponent at the origin the props lie at 9, 1, 3, 3 and 0.5. The brick is the
    // wrong kind and the prop at 0.5 is inactive, so two woods tie at 3 and list order decides.
    SceneObject& farWood = w.AddProp(kWood, {0, 0, 9});
    SceneObject& brick = w.AddProp(kBrick, {0, 0, 1});
    SceneObject& nearWood = w.AddProp(kWood, {3, 0, 0});
    SceneObject& tieWood = w.AddProp(kWood, {-3, 0, 0});
    SceneObject& inactiveWood = w.AddProp(kWood, {0, 0, 0.5f});
    // AddProp activates what it makes, so the flag is taken away afterwards; the prop stays in the
    // level's list and has to be skipped there.
    inactiveWood.SetActiveFlag(false);
    (void)farWood;
    (void)brick;
    (void)tieWood;
    w.Play();
    w.engine.RunSeconds(0.25);
    EXPECT_EQ(w.enemy->target.Get(), &nearWood) << "equal distances: the earlier prop";
    EXPECT_TRUE(Running(*w.enemy));
}

// The authored slips: a sure wrong pick goes for the nearest prop of another
// kind, a sure hesitation keeps the opponent still for its pause first.
TEST(EnemyDisplayTest, AuthoredSlipsPickTheWrongKindAndPauseBeforeSettingOff) {
    {
        RaceWorld w({kWood, kBrick});
        // The wood at 1 is both nearer and the kind the gate wants, so only a forced wrong pick
        // can lead to the brick at 4.
        w.enemy->wrongPickChance = 1.0f;
        w.engine.RunSeconds(0.3);
        w.AddProp(kWood, {1, 0, 0});
        SceneObject& brick = w.AddProp(kBrick, {4, 0, 0});
        w.Play();
        w.engine.RunSeconds(0.25);
        EXPECT_EQ(w.enemy->target.Get(), &brick);
    }
    {
        RaceWorld w({kWood});
        w.enemy->hesitateChance = 1.0f;
        // The pause varies around this value: 2 s gives 1 s to 3 s. The checks fall at 0.9 s,
        // before the shortest can end, and at 3.4 s, after the longest.
        w.enemy->hesitateSeconds = 2.0f;
        w.engine.RunSeconds(0.3);
        SceneObject& wood = w.AddProp(kWood, {0, 0, 6});
        const glm::vec3 start = w.enemy->transform().position();
        w.Play();
        w.engine.RunSeconds(0.9);  // within the shortest pause (1 s)
        // The target is chosen before the pause, so it is already set while the opponent stands.
        EXPECT_EQ(w.enemy->target.Get(), &wood);
        EXPECT_FALSE(Running(*w.enemy));
        EXPECT_LT(glm::distance(w.agent().destination(), start), 0.05f) << "told to stand";
        w.engine.RunSeconds(2.5);  // past the longest (3 s)
        EXPECT_TRUE(Running(*w.enemy));
        EXPECT_LT(glm::distance(w.agent().destination(), glm::vec3(0, start.y, 6)), 0.05f);
    }
}

TEST(EnemyDisplayTest, NoMatchingPropOrNoPieceLeavesTheTargetEmpty) {
    RaceWorld w({kMetal});
    w.engine.RunSeconds(0.3);
    // The prop is close but of another kind than the metal the gate asks for, so nearness alone
    // must not make it a target.
    w.AddProp(kBrick, {1, 0, 0});
    w.Play();
    w.engine.RunSeconds(1.0);
    EXPECT_FALSE(w.enemy->target);
}

// The opponent unloads when a random draw falls below the units it carries. Ten units are never
// above a draw and nineteen always are, so the two cases sit at the ends of the range and must
// hold for each seed.
TEST(EnemyDisplayTest, UnloadCheckNeverFiresAtTenUnitsAndAlwaysAtNineteen) {
    struct Case {
        int units;
        bool unloads;
    };
    for (const Case& c : {Case{10, false}, Case{19, true}}) {
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(::testing::Message() << c.units << " units, seed " << seed);
            RaceWorld w({kBrick, kBrick});
            w.engine.random.Seed(seed);
            w.engine.RunSeconds(0.3);
            SceneObject& prop = w.AddProp(kBrick, {5, 0, 0});
            w.Carry(c.units);
            w.Play();
            w.engine.RunSeconds(2.0);  // several decisions with a target
            // The stand point is (0, 0, 10) and the prop is at (5, 0, 0), so the destination alone
            // tells the two decisions apart.
            const glm::vec3 heading = w.agent().destination();
            const bool toGate = glm::distance(heading, w.standPoint()) < 1e-3f;
            EXPECT_EQ(toGate, c.unloads);
            if (!c.unloads) {
                EXPECT_EQ(w.enemy->target.Get(), &prop);
            }
        }
    }
}

TEST(EnemyDisplayTest, UnloadWaitsPointFifteenSecondsPerUnitThenRunsOn) {
    RaceWorld w({kBrick, kBrick});
    w.engine.RunSeconds(0.3);
    w.AddProp(kBrick, {5, 0, 0});
    w.Carry(5);  // never enough to unload: it heads for its target
    // Starting on the stand point takes the walk home out of the measured time.
    w.enemy->transform().SetPosition(w.standPoint());
    w.Play();
    w.engine.RunSeconds(0.3);
    ASSERT_TRUE(Running(*w.enemy)) << "walks to its target first";
    w.Carry(12);  // unloads once a draw falls below 12; it stands at its spot already
    // Carry only switches slots on, so the slots from index 12 up are switched off here to make
    // the load exactly 12, whatever was picked up so far.
    for (size_t i = 12; i < w.enemy->myCollectPos.size(); ++i) {
        w.enemy->myCollectPos[i]->SetActiveFlag(false);
    }
    w.engine.random.Seed(99);
    // Engine time is not negative, so -1 can mean that the edge has not been seen yet.
    double idleAt = -1, runAt = -1;
    // The frame limit ends the loop even if the opponent never stops or never sets off again; the
    // asserts below then report it.
    for (int frame = 0; frame < 600 && runAt < 0; ++frame) {
        // Sampling the flag on both sides of one frame pins each change to that frame. Only the
        // first stop counts, and a start counts only after it.
        const bool before = Running(*w.enemy);
        w.engine.RunFrame();
        if (before && !Running(*w.enemy) && idleAt < 0) {
            idleAt = w.engine.time.time;
        } else if (!before && Running(*w.enemy) && idleAt >= 0) {
            runAt = w.engine.time.time;
        }
    }
    ASSERT_GE(idleAt, 0.0);
    ASSERT_GE(runAt, 0.0);
    // Twelve units at 0.15 s each make 1.8 s. Both edges are seen only at frame ends, hence the
    // tolerance of one and a half frames at 60 a second.
    EXPECT_NEAR(runAt - idleAt, 1.8, 1.5 / 60.0);
}

TEST(EnemyDisplayTest, FirstDecisionAfterTheLevelEndsStopsEverythingAndIdles) {
    RaceWorld w({kBrick});
    w.engine.RunSeconds(0.3);
    w.AddProp(kBrick, {5, 0, 0});
    w.Play();
    w.engine.RunSeconds(0.5);
    ASSERT_TRUE(Running(*w.enemy));
    // Without a routine running here, the zero count at the end would prove nothing.
    ASSERT_GT(w.engine.routines.runningCount(), 0u);
    // Only the flag changes, so the opponent has to notice the end at its next decision, which 0.2
    // s leaves room for.
    w.game->isGameRunning = false;
    w.engine.RunSeconds(0.2);
    EXPECT_FALSE(Running(*w.enemy));
    EXPECT_FALSE(w.agent().enabled());
    EXPECT_EQ(w.engine.routines.runningCount(), 0u);
}

TEST(EnemyDisplayTest, OpponentWithoutAGateOfItsOwnIdlesInsteadOfFailing) {
    RaceWorld w({kBrick});
    // The held gate has to be cleared first, because GateChanger keeps a gate the opponent already
    // has.
    w.enemy->myGate = nullptr;
    w.enemy->myIndex = 7;  // no gate of index 7
    w.enemy->GateChanger();
    w.AddProp(kBrick, {5, 0, 0});
    w.Play();
    w.engine.RunSeconds(1.0);
    EXPECT_FALSE(w.enemy->myGate);
    EXPECT_FALSE(Running(*w.enemy));
    EXPECT_FALSE(w.enemy->target);
    // Unlike the end of a level, a missing gate must not stop the routines, or the opponent could
    // not resume later.
    EXPECT_GT(w.engine.routines.runningCount(), 0u) << "still waiting for something to do";
}

TEST(EnemyDisplayTest, AnotherGateVolumeOfTheSameIndexStartsDeliveryToItsOwnGate) {
    RaceWorld w({kBrick, kBrick});
    w.engine.RunSeconds(0.3);
    SceneObject& other = w.engine.scene.CreateObject("OtherGate");
    // The object stays inactive until its index and trigger are set, so it becomes active fully
    // configured.
    other.SetActiveFlag(false);
    other.tag = "Gate";
    other.AttachComponent<GateDisplay>().myIndex = 2;
    auto& volume = other.AttachComponent<BoxVolume>();
    volume.SetTrigger(true);
    other.SetActiveFlag(true);
    SceneObject& wrongIndex = w.engine.scene.CreateObject("WrongIndexGate");
    wrongIndex.tag = "Gate";
    wrongIndex.AttachComponent<GateDisplay>().myIndex = 1;
    auto& wrongVolume = wrongIndex.AttachComponent<BoxVolume>();

    w.Carry(2);
    // Tag and component match here and only the index differs, which shows that the index decides.
    w.enemy->OnOverlapBegin(wrongVolume);
    EXPECT_FALSE(w.enemy->inside);
    w.enemy->OnOverlapBegin(volume);
    EXPECT_TRUE(w.enemy->inside);
    EXPECT_TRUE(w.gate->opening) << "its own gate takes the delivery";
    w.engine.RunSeconds(0.2);
    EXPECT_EQ(w.gate->pieceList[0]->activeFlag(), true);
    w.enemy->OnOverlapEnd(volume);
    EXPECT_FALSE(w.enemy->inside);
}

}  // namespace
}  // namespace stackyard

namespace stackyard {
namespace {

using testing::RaceWorld;

// An authored paint trip sends the opponent to its gate once its tank holds
// the trip, or what the gate still needs if that is less; without one it
// fills the tank to a draw from 65 to 99 as before.
TEST(EnemyDisplayTest, PaintTripHeadsHomeAtItsSizeOrAtWhatTheGateStillNeeds) {
    struct Case {
        int pieces;
        int trip;
        int fill;
        bool home;
    };
    // With twelve pieces a fill of 5 is short of the trip of 10, and 10 reaches it. Three pieces
    // need no more than 5, so the opponent goes home early. A trip of 0 means none is authored,
    // and 60 is below the lowest draw of 65, so it keeps filling.
    for (const Case& c : {Case{12, 10, 5, false}, Case{12, 10, 10, true}, Case{3, 10, 5, true},
                          Case{12, 0, 60, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.pieces << " pieces, trip " << c.trip << ", fill " << c.fill);
        RaceWorld w(std::vector<int>(static_cast<size_t>(c.pieces), 0), 2, /*paintGate=*/true);
        w.enemy->paintPerTrip = c.trip;
        w.enemy->paintFillValue = c.fill;
        w.AddProp(kPaint, {30, 0, 0});
        w.Play();
        w.engine.RunSeconds(1.0);
        EXPECT_EQ(glm::distance(w.agent().destination(), w.standPoint()) < 1e-3f, c.home);
    }
}

// Each function changes one field of a fresh opponent, and a refused value must give exactly one
// error, so the remaining values of a RaceWorld have to pass Check. The trip's upper bound is
// tested on both sides: 98 passes, 99 does not.
TEST(EnemyDisplayTest, AuthoredSlipsAndPaintTripOutOfRangeAreNamed) {
    struct Case {
        void (*author)(EnemyDisplay&);
        const char* named;  // nullptr: accepted
    };
    const Case cases[] = {
        {[](EnemyDisplay& e) { e.hesitateChance = 1.5f; }, "hesitateChance 1.5 is outside 0 to 1"},
        {[](EnemyDisplay& e) { e.wrongPickChance = -0.1f; },
         "wrongPickChance -0.1 is outside 0 to 1"},
        {[](EnemyDisplay& e) { e.hesitateSeconds = -1.0f; }, "hesitateSeconds -1 is below 0"},
        {[](EnemyDisplay& e) { e.paintPerTrip = -1; }, "paintPerTrip -1 is outside 0 to 98"},
        {[](EnemyDisplay& e) { e.paintPerTrip = 99; }, "paintPerTrip 99 is outside 0 to 98"},
        {[](EnemyDisplay& e) { e.paintPerTrip = 98; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "accepted");
        RaceWorld w;
        c.author(*w.enemy);
        AuthoredCheck check;
        w.enemy->Check(check);
        if (!c.named) {
            EXPECT_TRUE(check.ok());
            continue;
        }
        ASSERT_EQ(check.errors().size(), 1u);
        // Matched as a substring, so the message may carry more text around it.
        EXPECT_THAT(check.errors()[0], ::testing::HasSubstr(c.named));
    }
}

// Attaches a new volume on each call, so call it once per prop; AddProp gives a prop no collider
// of its own.
Collider& PropCollider(SceneObject& prop) {
    return prop.AttachComponent<BoxVolume>();
}

// The gate wants brick, yet wood is accepted: in material mode a free slot is enough. The game is
// never switched on, so the target changes only through the touch.
TEST(EnemyPickUpTest, MaterialModeTakesAnyPropWithAFreeSlotAndDropsItsTarget) {
    RaceWorld w({kBrick}, 2);
    SceneObject& target = w.AddProp(kBrick, {5, 0, 0});
    SceneObject& wood = w.AddProp(kWood, {1, 0, 0});
    w.enemy->target = target;
    w.enemy->OnOverlapBegin(PropCollider(wood));
    EXPECT_FALSE(w.enemy->target) << "any accepted pick-up clears the target";
    w.engine.RunSeconds(0.3);
    EXPECT_EQ(w.enemy->myCollectPos[0]->activeFlag(), true);
    EXPECT_EQ(w.enemy->myCollectPos[0]->FindComponent<PropTyper>()->myIndex, kWood);

    // The world has two slots and the first is already taken by the wood, so this leaves none
    // free.
    w.Carry(2);  // full: props are ignored
    w.enemy->target = target;
    SceneObject& another = w.AddProp(kBrick, {1, 0, 0});
    w.enemy->OnOverlapBegin(PropCollider(another));
    EXPECT_EQ(w.enemy->target.Get(), &target);
    // The same wait as for the accepted pick-up, so one started by mistake would show by now.
    w.engine.RunSeconds(0.3);
    EXPECT_TRUE(another.activeFlag());
}

TEST(EnemyPickUpTest, PaintModeTakesPaintUpTo98AndLeavesTheTargetToThePick) {
    struct Case {
        int fill;
        bool taken;
    };
    for (const Case& c : {Case{98, true}, Case{99, false}}) {
        SCOPED_TRACE(c.fill);
        RaceWorld w({0}, 2, /*paintGate=*/true);
        ASSERT_TRUE(w.enemy->paint);
        w.enemy->paintFillValue = c.fill;
        SceneObject& target = w.AddProp(kPaint, {5, 0, 0});
        SceneObject& paint = w.AddProp(kPaint, {1, 0, 0});
        // AddProp sets the kind but not this flag, so paint props need it set by hand.
        paint.FindComponent<PropDisplay>()->paint = true;
        w.enemy->target = target;
        w.enemy->OnOverlapBegin(PropCollider(paint));
        w.engine.RunSeconds(0.3);
        EXPECT_EQ(!paint.activeFlag(), c.taken);
        EXPECT_EQ(w.enemy->target.Get(), &target) << "only the target's own pick clears it";
    }
}

// On a trip, paints still being taken count: the touch that would take more
// than the trip is refused.
TEST(EnemyPickUpTest, PaintTripTakesNoMoreThanItsSizeCountingTakesUnderWay) {
    // Twelve pieces keep the gate's need from cutting the trip below 10.
    RaceWorld w({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, /*paintGate=*/true);
    w.enemy->paintPerTrip = 10;
    std::vector<SceneObject*> paints;
    // No time passes between the three touches, so the third comes before the first two have
    // landed in the tank. Checking the fill value alone would let it through; the takes under way
    // have to be added.
    for (float x : {1.0f, 2.0f, 3.0f}) {
        SceneObject& paint = w.AddProp(kPaint, {x, 0, 0});
        paint.FindComponent<PropDisplay>()->paint = true;
        paints.push_back(&paint);
        w.enemy->OnOverlapBegin(PropCollider(paint));
    }
    w.engine.RunSeconds(0.3);
    EXPECT_EQ(w.enemy->paintFillValue, 10);
    EXPECT_FALSE(paints[0]->activeFlag());
    EXPECT_FALSE(paints[1]->activeFlag());
    EXPECT_TRUE(paints[2]->activeFlag()) << "two under way make the trip";
}

}  // namespace
}  // namespace stackyard
