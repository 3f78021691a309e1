/*
 * Triggers and bodies are put in or out of each other's reach, the engine is stepped, and the
 * journal shared by a scene's probes is compared with the expected entries. "A+B" means that A was
 * told of B entering and "A-B" of B leaving, so one contact normally writes two entries, one from
 * each side. Enters are told during a step; leaves are told either in the call that ends the
 * overlap or at the next step. The order of entries is usually part of the expectation, so tests
 * clear the journal between phases.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"

namespace stackyard {
namespace {

using testing::BodyKind;
using testing::ContactProbe;
using Journal = std::vector<std::string>;

class ContactTest : public ::testing::Test, protected testing::PhysicsScene {
protected:
    // Nothing falls, so bodies stay where a test puts them and overlaps change by its doing alone.
    ContactTest() { world.SetGravity({0, 0, 0}); }
};

// One pairing and whether it makes a contact. The trigger and the body may sit on the same side or
// on different ones: a kinematic trigger meets a static solid just as a static trigger meets a
// kinematic solid.
struct PairCase {
    const char* name;
    bool aTrigger;
    BodyKind aBody;
    bool bTrigger;
    BodyKind bBody;
    bool contact;
};

TEST_F(ContactTest, AContactNeedsATriggerAndABody) {
    const PairCase cases[] = {
        {"static trigger, kinematic solid", true, BodyKind::None, false, BodyKind::Kinematic, true},
        {"static trigger, dynamic solid", true, BodyKind::None, false, BodyKind::Dynamic, true},
        {"static trigger, character", true, BodyKind::None, false, BodyKind::Character, true},
        {"kinematic trigger, static solid", true, BodyKind::Kinematic, false, BodyKind::None, true},
        {"kinematic trigger, kinematic trigger", true, BodyKind::Kinematic, true,
         BodyKind::Kinematic, true},
        {"static trigger, static solid", true, BodyKind::None, false, BodyKind::None, false},
        {"static trigger, static trigger", true, BodyKind::None, true, BodyKind::None, false},
        {"static solid, dynamic solid", false, BodyKind::None, false, BodyKind::Dynamic, false},
        {"kinematic solid, kinematic solid", false, BodyKind::Kinematic, false, BodyKind::Kinematic,
         false},
    };
    for (const PairCase& c : cases) {
        // A separate world for each row, hiding the fixture's; that is why gravity has to be
        // switched off again.
        PhysicsScene scene;
        scene.world.SetGravity({0, 0, 0});
        SceneObject& a = scene.Make("A", {0, 0, 0}, c.aTrigger, c.aBody);
        // About 0.54 m apart, close enough to overlap, so a row without contact fails for its
        // kinds and not for distance.
        SceneObject& b = scene.Make("B", {0.5f, 0.2f, 0}, c.bTrigger, c.bBody);
        // Three steps, so that an enter repeated in each step would show up as extra entries.
        scene.engine.RunFrames(3);
        const Journal expected = c.contact ? Journal{"A+B", "B+A"} : Journal{};
        EXPECT_EQ(scene.journal, expected) << c.name;
        EXPECT_EQ(
            scene.world.IsTouching(*a.FindComponent<Collider>(), *b.FindComponent<Collider>()),
            c.contact)
            << c.name;
    }
}

// One way to end an overlap. It receives both objects, because some rows act on the trigger's side
// and others on the body's.
struct EndCase {
    const char* name;
    void (*end)(SceneObject& a, SceneObject& b);
    bool atOnce;  // told inside the call that ends it, before any step
};

TEST_F(ContactTest, EveryWayAnOverlapEndsIsToldOnceToBothObjects) {
    const EndCase cases[] = {
        {"moving apart",
         [](SceneObject&, SceneObject& b) {
             b.transform.SetPosition({5, 0, 0});
         },
         false},
        {"collider disabled",
         [](SceneObject&, SceneObject& b) { b.FindComponent<Collider>()->SetEnabled(false); },
         true},
        {"trigger disabled",
         [](SceneObject& a, SceneObject&) { a.FindComponent<Collider>()->SetEnabled(false); },
         true},
        {"object deactivated", [](SceneObject&, SceneObject& b) { b.SetActiveFlag(false); }, true},
        {"parent deactivated",
         [](SceneObject&, SceneObject& b) { b.parent()->SetActiveFlag(false); }, true},
        {"object destroyed", [](SceneObject&, SceneObject& b) { b.scene()->Destroy(b); }, false},
        {"collider destroyed",
         [](SceneObject&, SceneObject& b) { b.scene()->Destroy(*b.FindComponent<Collider>()); },
         false},
    };
    for (const EndCase& c : cases) {
        PhysicsScene scene;
        scene.world.SetGravity({0, 0, 0});
        // Gives B a parent, so that one row can switch B off without touching B itself.
        SceneObject& holder = scene.engine.scene.CreateObject("holder");
        SceneObject& a = scene.Make("A", {0, 0, 0}, true);
        SceneObject& b = scene.Make("B", {0.5f, 0, 0}, false, BodyKind::Kinematic, &holder);
        scene.engine.RunFrame();
        ASSERT_EQ(scene.journal, (Journal{"A+B", "B+A"})) << c.name;
        // Drops the enters, leaving just what the ending writes.
        scene.journal.clear();

        c.end(a, b);
        // Both sides are told inside the call, or neither is: moving and destroying wait for the
        // next step.
        EXPECT_EQ(scene.journal.size(), c.atOnce ? 2u : 0u) << c.name;
        scene.engine.RunFrames(3);
        // The same two entries for each row. Leaves told at once are not repeated by the later
        // steps, and a destroyed object or collider is still around to be told and named.
        EXPECT_EQ(scene.journal, (Journal{"A-B", "B-A"})) << c.name;
        EXPECT_EQ(scene.world.contactCount(), 0u) << c.name;
    }
}

TEST_F(ContactTest, AReenabledColliderEntersAgainAtTheNextStep) {
    Make("A", {0, 0, 0}, true);
    SceneObject& b = Make("B", {0.5f, 0, 0}, false, BodyKind::Kinematic);
    engine.RunFrame();
    auto* collider = b.FindComponent<Collider>();
    collider->SetEnabled(false);
    // No step runs in between, yet the leave has already been told; only the new enter has to wait
    // for a step.
    collider->SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"A+B", "B+A", "A-B", "B-A"}));
    // The enter comes once, in the first of these steps, and not again in the other two.
    engine.RunFrames(3);
    EXPECT_EQ(journal, (Journal{"A+B", "B+A", "A-B", "B-A", "A+B", "B+A"}));
}

// A collider disabled in the middle of the order ends its contacts with
// earlier colliders and with later ones, in that order; switched on and off
// again, and with its partners switched off, it ends each contact once.
TEST_F(ContactTest, ADisabledColliderEndsItsContactsOnBothSidesInOrder) {
    SceneObject& early = Make("E", {0, 0, 0}, true);
    SceneObject& middle = Make("M", {0.5f, 0, 0}, false, BodyKind::Kinematic);
    // E and L are both triggers without bodies, so they make no contact with each other and each
    // listed pair includes M.
    Make("L", {1, 0, 0}, true);
    engine.RunFrame();
    ASSERT_EQ(journal, (Journal{"E+M", "M+E", "M+L", "L+M"}));
    Collider& own = *middle.FindComponent<Collider>();
    // Collects what one change causes, whether told inside the call or in the step after it, and
    // returns a copy so the next use may clear the journal.
    const auto step = [&](const std::function<void()>& change) {
        journal.clear();
        change();
        engine.RunFrame();
        return journal;
    };
    EXPECT_EQ(step([&] { own.SetEnabled(false); }), (Journal{"E-M", "M-E", "M-L", "L-M"}));
    EXPECT_EQ(step([&] { own.SetEnabled(true); }), (Journal{"E+M", "M+E", "M+L", "L+M"}));
    // Ends E's contact alone; M and L still overlap and write nothing.
    EXPECT_EQ(step([&] { early.FindComponent<Collider>()->SetEnabled(false); }),
              (Journal{"E-M", "M-E"}));
    // The contact with E is already over, so only the one with L is left to end.
    EXPECT_EQ(step([&] { own.SetEnabled(false); }), (Journal{"M-L", "L-M"}));
    EXPECT_EQ(step([&] {
                  early.FindComponent<Collider>()->SetEnabled(true);
                  own.SetEnabled(true);
              }),
              (Journal{"E+M", "M+E", "M+L", "L+M"}));
    // After all the switching each contact still ends once, with none left over from earlier
    // rounds.
    EXPECT_EQ(step([&] { own.SetEnabled(false); }), (Journal{"E-M", "M-E", "M-L", "L-M"}));
}

TEST_F(ContactTest, LeavesComeFirstThenEntersInColliderOrder) {
    Make("T1", {0, 0, 0}, true);
    Make("T2", {10, 0, 0}, true);
    SceneObject& k1 = Make("K1", {10, 0, 0.5f}, false, BodyKind::Kinematic);
    SceneObject& k2 = Make("K2", {0, 0, -0.5f}, false, BodyKind::Kinematic);
    engine.RunFrame();
    // Sorted by the first collider of a pair in order of creation: T1 precedes T2, although K2,
    // which T1 meets, was made after K1.
    EXPECT_EQ(journal, (Journal{"T1+K2", "K2+T1", "T2+K1", "K1+T2"}));

    // K1 goes from T2 into T1, K2 joins it: T2's leave is told before T1's enters.
    journal.clear();
    k1.transform.SetPosition({0, 0, 0.5f});
    // The two bodies swap triggers within one step, so both leaves and both enters fall due
    // together.
    k2.transform.SetPosition({10, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(journal,
              (Journal{"T1-K2", "K2-T1", "T2-K1", "K1-T2", "T1+K1", "K1+T1", "T2+K2", "K2+T2"}));
}

TEST_F(ContactTest, EveryComponentOfBothObjectsHearsWithTheOtherCollider) {
    SceneObject& a = Make("A", {0, 0, 0}, true);
    // A second probe beside the one Make provides, writing to the same journal: A's two entries
    // come before B's single one.
    a.AttachComponent<ContactProbe>().journal = &journal;
    Make("B", {0.5f, 0, 0}, false, BodyKind::Kinematic);
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"A+B", "A+B", "B+A"}));
}

// Turns its object's collider off the moment something enters it.
class SwitchOffOnEnter : public Component {
    STACKYARD_COMPONENT(SwitchOffOnEnter)
public:
    // Disabling tells the leave inside the call, so the world has to cope with a contact ending
    // while it is still telling enters.
    void OnOverlapBegin(Collider&) override { FindComponent<Collider>()->SetEnabled(false); }
};

TEST_F(ContactTest, AContactEndedWhileItsEnterIsToldIsNeverHalfTold) {
    SceneObject& a = Make("A", {0, 0, 0}, true);
    // Attached after A's probe, which therefore writes "A+B" before the collider goes off.
    a.AttachComponent<SwitchOffOnEnter>();
    Make("B", {0.5f, 0, 0}, false, BodyKind::Kinematic);
    Make("C", {-0.5f, 0, 0}, false, BodyKind::Kinematic);
    // The second step would bring out an entry for B or C that had merely been delayed.
    engine.RunFrames(2);
    // A heard B enter and leave; B heard nothing; C, told after B, never met A.
    EXPECT_EQ(journal, (Journal{"A+B", "A-B"}));
    EXPECT_EQ(world.contactCount(), 0u);
}

TEST_F(ContactTest, TriggerMovedByCodeMeetsABodyAndUnmovedOnesCostNothing) {
    for (int i = 0; i < 100; ++i) {
        // Spaced 3 m apart and 20 m away along z, so the props touch neither one another nor K.
        Make("prop", {static_cast<float>(i) * 3.0f, 0, 20}, true);
    }
    SceneObject& moving = Make("T", {0, 0, 5}, true);
    Make("K", {0, 0, 0}, false, BodyKind::Kinematic);
    engine.RunFrame();
    // The 100 props and T. K is not counted, as it has a body.
    EXPECT_EQ(world.placementsSyncedLastStep(), 101u) << "all new";
    engine.RunFrame();
    EXPECT_EQ(world.placementsSyncedLastStep(), 0u);
    EXPECT_TRUE(journal.empty());

    // The 0.05 s tween is over within the four steps and leaves T 0.5 m from K, where they
    // overlap.
    engine.tweens.Position(moving, {0, 0, 0.5f}, 0.05f);
    engine.RunFrames(4);
    EXPECT_EQ(journal, (Journal{"T+K", "K+T"}));
    engine.RunFrame();
    EXPECT_EQ(world.placementsSyncedLastStep(), 0u) << "the tween is over";
}

TEST_F(ContactTest, ATriggerBelowABodyMovesWithItAndMeetsStaticTriggers) {
    SceneObject& zone = Make("zone", {0, 0, 0}, true);
    SceneObject& carrier = Make("carrier", {6, 0, 0}, false, BodyKind::Dynamic);
    // It has no body of its own and counts as part of its parent's, which is what lets it meet the
    // static zone. Carrier and volume share a place but do not report each other.
    SceneObject& volume = Make<SphereVolume>("volume", {6, 0, 0}, true, BodyKind::None, &carrier);
    carrier.FindComponent<DynamicBody>()->SetVelocity({-10, 0, 0});
    // 30 steps of 0.02 s at 10 m/s.
    engine.RunFrames(30);  // 6 m: the carrier ends where the zone is
    EXPECT_NEAR(volume.transform.position().x, 0.0f, 0.05f);
    EXPECT_TRUE(
        world.IsTouching(*zone.FindComponent<Collider>(), *volume.FindComponent<Collider>()));
    // Four entries from two contacts; their order is not what this test is about.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"carrier+zone", "volume+zone", "zone+carrier", "zone+volume"}));
}

TEST_F(ContactTest, AShapeDeepInsideABigTriggerStillOverlaps) {
    SceneObject& room = engine.scene.CreateObject("room");
    // Inactive while the size and the trigger flag are set, so the room enters the world complete.
    room.SetActiveFlag(false);
    // Its faces are 10 m from the centre, far from all three shapes, so the overlap has to come
    // from the volume and not from touching a surface.
    room.AttachComponent<BoxVolume>().SetSize({20, 20, 20});
    room.FindComponent<BoxVolume>()->SetTrigger(true);
    room.AttachComponent<ContactProbe>().journal = &journal;
    room.SetActiveFlag(true);
    Make<BoxVolume>("box", {1, 2, 3}, false, BodyKind::Kinematic);
    Make<SphereVolume>("sphere", {-2, 1, 0}, false, BodyKind::Kinematic);
    Make<CapsuleVolume>("capsule", {3, -4, 2}, false, BodyKind::Kinematic);
    engine.RunFrames(5);
    // Counts pairs, not entries: one for each shape, although both sides are told.
    EXPECT_EQ(world.contactCount(), 3u);
    // Counted instead of compared as a list, which leaves the order open and still catches a
    // repeat in any of the five steps.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "room+box"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "room+sphere"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "room+capsule"), 1);
}

TEST_F(ContactTest, AColliderScaledToNothingLeavesAndGrowsBackIn) {
    SceneObject& prop = Make("P", {0, 0, 0}, true);
    Make("K", {0, 0, 0.8f}, false, BodyKind::Kinematic);
    engine.RunFrame();
    // At zero scale the collider has no extent and counts as gone: the next step tells the leave,
    // and restoring the scale produces a fresh enter.
    prop.transform.SetLocalScale(glm::vec3(0.0f));
    engine.RunFrame();
    prop.transform.SetLocalScale(glm::vec3(1.0f));
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"P+K", "K+P", "P-K", "K-P", "P+K", "K+P"}));
}

}  // namespace
}  // namespace stackyard
