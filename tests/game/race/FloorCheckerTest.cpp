#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/carriers/PlayerDisplay.h"
#include "game/gates/FloorChecker.h"
#include "tests/game/race/RaceWorld.h"

namespace stackyard {
namespace {

using testing::RaceWorld;

// A checkpoint and a tagged collider to walk into it with.
struct Checkpoint {
    Checkpoint(RaceWorld& w, int floor, bool finish) {
        GameObject& object = w.engine.scene.CreateObject("Checkpoint");
        checker = &object.AddComponent<FloorChecker>();
        checker->myFloor = floor;
        checker->finish = finish;
    }
    FloorChecker* checker;
};

Collider& ColliderOf(GameObject& object) {
    if (auto* existing = object.GetComponent<Collider>()) {
        return *existing;
    }
    return object.AddComponent<BoxCollider>();
}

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
        const int before = GateChangerCalls(w);
        Checkpoint point(w, c.checkpoint, false);
        point.checker->OnTriggerEnter(ColliderOf(w.enemy->gameObject()));
        EXPECT_EQ(GateChangerCalls(w) - before, c.gateChangerCalls);
        EXPECT_EQ(w.enemy->myFloor, c.checkpoint);
        EXPECT_EQ(w.enemy->myFloorObject.Get(), &point.checker->gameObject());
        EXPECT_EQ(w.enemy->myGate.Get(), w.gate) << "a gate once held stays";
    }
}

TEST(FloorCheckerTest, OpponentAtTheFinishFailsTheLevelAtOnceButNotAfterAWin) {
    RaceWorld w;
    Checkpoint finish(w, 0, true);
    w.Play();
    finish.checker->OnTriggerEnter(ColliderOf(w.enemy->gameObject()));
    EXPECT_FALSE(w.game->isGameRunning);
    auto& events = static_cast<MemoryAnalytics&>(*w.engine.analytics).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Fail The Game");

    w.Play();
    w.game->LevelComplete();
    finish.checker->OnTriggerEnter(ColliderOf(w.enemy->gameObject()));
    EXPECT_EQ(events.size(), 2u) << "the win stands";
}

TEST(FloorCheckerTest, PlayerAtTheFinishWinsAfterItsFinishRoutine) {
    RaceWorld w;
    GameObject& body = w.engine.scene.CreateObject("Player");
    body.SetActive(false);
    body.tag = "Player";
    body.AddComponent<AnimatorDisplay>();
    auto& player = body.AddComponent<PlayerDisplay>();
    body.SetActive(true);
    w.levels->_player = player;
    Checkpoint finish(w, 0, true);
    w.Play();
    finish.checker->OnTriggerEnter(ColliderOf(body));
    finish.checker->OnTriggerEnter(ColliderOf(body));  // a second entry wins nothing more
    w.engine.RunSeconds(1.2);
    EXPECT_TRUE(w.game->isGameRunning);
    w.engine.RunSeconds(0.2);
    EXPECT_FALSE(w.game->isGameRunning);
    auto& events = static_cast<MemoryAnalytics&>(*w.engine.analytics).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Complate The Game");
}

TEST(FloorCheckerTest, CollectableTakesTheFloorAndOtherTagsAreIgnored) {
    RaceWorld w;
    Checkpoint point(w, 2, false);
    GameObject& prop = w.AddProp(kBrick, {0, 0, 0});
    prop.tag = "Collectable";
    point.checker->OnTriggerEnter(ColliderOf(prop));
    point.checker->OnTriggerEnter(ColliderOf(prop));
    EXPECT_EQ(prop.GetComponent<PropDisplay>()->myFloor, 2);
    EXPECT_EQ(LogCount(w, "Prop Floor"), 2);

    for (const char* tag : {"Collect", "Gate", "Untagged"}) {
        GameObject& other = w.AddProp(kBrick, {0, 0, 0});
        other.tag = tag;
        point.checker->OnTriggerEnter(ColliderOf(other));
        EXPECT_EQ(other.GetComponent<PropDisplay>()->myFloor, 0) << tag;
    }
    EXPECT_EQ(LogCount(w, "Prop Floor"), 2);
}

}  // namespace
}  // namespace stackyard
