/*
 * Passes tagged colliders to a FloorChecker's OnOverlapBegin by hand and checks what each kind of
 * visitor gets from it. An ordinary checkpoint hands its floor to the opponent or to a
 * collectable; a finish ends the level, at once for the opponent and after a routine for the
 * player. Results are read from the objects themselves, from the engine's log lines and from the
 * events kept by MemoryAnalytics.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/carriers/FloorChecker.h"
#include "game/carriers/PlayerDisplay.h"
#include "tests/game/race/RaceWorld.h"

namespace stackyard {
namespace {

using testing::RaceWorld;

// A checkpoint and a tagged collider to walk into it with.
struct Checkpoint {
    // The scene owns the created object and the struct keeps only a pointer to its checker, so a
    // Checkpoint must not be used after its RaceWorld is gone.
    Checkpoint(RaceWorld& w, int floor, bool finish) {
        SceneObject& object = w.engine.scene.CreateObject("Checkpoint");
        checker = &object.AttachComponent<FloorChecker>();
        checker->myFloor = floor;
        checker->finish = finish;
    }
    FloorChecker* checker;
};

// Reuses a collider the object already has, so entering twice with the same object passes the same
// collider both times.
Collider& ColliderOf(SceneObject& object) {
    if (auto* existing = object.FindComponent<Collider>()) {
        return *existing;
    }
    return object.AttachComponent<BoxVolume>();
}

// Counts lines equal to the whole text, not lines that merely contain it.
int LogCount(RaceWorld& w, const char* line) {
    const auto& lines = w.engine.log.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
int GateChangerCalls(RaceWorld& w) {
    return LogCount(w, "Gate Changer");
}

TEST(FloorCheckerTest, OpponentTakesTheFloorAndRecoveryPointChoosingItsGateOnChangeOnly) {
    struct Case {
        int from;
        int checkpoint;
        int gateChangerCalls;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{1, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.checkpoint);
        RaceWorld w;
        w.enemy->myFloor = c.from;
        // Start-up has already logged a gate choice, so only the difference from here on counts.
        const int before = GateChangerCalls(w);
        Checkpoint point(w, c.checkpoint, false);
        point.checker->OnOverlapBegin(ColliderOf(w.enemy->sceneObject()));
        EXPECT_EQ(GateChangerCalls(w) - before, c.gateChangerCalls);
        EXPECT_EQ(w.enemy->myFloor, c.checkpoint);
        EXPECT_EQ(w.enemy->myFloorObject.Get(), &point.checker->sceneObject());
        EXPECT_EQ(w.enemy->myGate.Get(), w.gate) << "a gate once held stays";
    }
}

TEST(FloorCheckerTest, OpponentAtTheFinishFailsTheLevelAtOnceButNotAfterAWin) {
    RaceWorld w;
    Checkpoint finish(w, 0, true);
    w.Play();
    finish.checker->OnOverlapBegin(ColliderOf(w.enemy->sceneObject()));
    EXPECT_FALSE(w.game->isGameRunning);
    auto& events = static_cast<MemoryAnalytics&>(*w.engine.analytics).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Fail The Game");

    // The failure cleared the running flag, so it is set again to let the win be recorded.
    w.Play();
    w.game->LevelComplete();
    finish.checker->OnOverlapBegin(ColliderOf(w.enemy->sceneObject()));
    // One failure from the first half and one win; a second failure would make three.
    EXPECT_EQ(events.size(), 2u) << "the win stands";
}

TEST(FloorCheckerTest, PlayerAtTheFinishWinsAfterItsFinishRoutine) {
    RaceWorld w;
    SceneObject& body = w.engine.scene.CreateObject("Player");
    // Kept inactive until its tag and components are in place.
    body.SetActiveFlag(false);
    body.tag = "Player";
    body.AttachComponent<AnimatorDisplay>();
    auto& player = body.AttachComponent<PlayerDisplay>();
    body.SetActiveFlag(true);
    w.levels->_player = player;
    Checkpoint finish(w, 0, true);
    w.Play();
    finish.checker->OnOverlapBegin(ColliderOf(body));
    finish.checker->OnOverlapBegin(ColliderOf(body));  // a second entry wins nothing more
    // The finish routine has to end between 1.2 s and 1.4 s after the entry: the game still runs
    // at the first check and is over at the second.
    w.engine.RunSeconds(1.2);
    EXPECT_TRUE(w.game->isGameRunning);
    w.engine.RunSeconds(0.2);
    EXPECT_FALSE(w.game->isGameRunning);
    auto& events = static_cast<MemoryAnalytics&>(*w.engine.analytics).events;
    ASSERT_EQ(events.size(), 1u);
    // Compared letter for letter with the name that is sent.
    EXPECT_EQ(events[0].name, "Complate The Game");
}

TEST(FloorCheckerTest, CollectableTakesTheFloorAndOtherTagsAreIgnored) {
    RaceWorld w;
    Checkpoint point(w, 2, false);
    SceneObject& prop = w.AddProp(kBrick, {0, 0, 0});
    prop.tag = "Collectable";
    point.checker->OnOverlapBegin(ColliderOf(prop));
    // A second entry on the same floor is logged again, unlike the opponent's gate choice, which
    // needs a change of floor.
    point.checker->OnOverlapBegin(ColliderOf(prop));
    EXPECT_EQ(prop.FindComponent<PropDisplay>()->myFloor, 2);
    EXPECT_EQ(LogCount(w, "Prop Floor"), 2);

    // "Collect" is the beginning of "Collectable", so this also shows that the tag is compared as
    // a whole.
    for (const char* tag : {"Collect", "Gate", ""}) {
        SceneObject& other = w.AddProp(kBrick, {0, 0, 0});
        other.tag = tag;
        point.checker->OnOverlapBegin(ColliderOf(other));
        EXPECT_EQ(other.FindComponent<PropDisplay>()->myFloor, 0) << tag;
    }
    EXPECT_EQ(LogCount(w, "Prop Floor"), 2);
}

}  // namespace
}  // namespace stackyard
