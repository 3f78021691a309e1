#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"

namespace stackyard {
namespace {

using testing::BodyKind;

// The simulation visits only colliders whose placement or fields changed:
// every kind of change made between two steps must reach the next step's
// contacts, however the change was made and whatever was read in between.
//
// The yard: a kinematic body K (a unit box) at the origin; a static trigger T
// (a unit box) at x = 3 under a parent P under a grandparent G; a static
// trigger zone Z at z = 6; an empty holder H standing at K's place.
struct Yard : testing::PhysicsScene {
    Yard() {
        world.SetGravity({0, 0, 0});
        body = &Make("K", {0, 0, 0}, false, BodyKind::Kinematic);
        grandparent = &engine.scene.CreateObject("G");
        parent = &engine.scene.CreateObject("P", grandparent);
        trigger = &Make("T", {3, 0, 0}, true, BodyKind::None, parent);
        zone = &Make("Z", {0, 0, 6}, true);
        holder = &engine.scene.CreateObject("H");
        engine.RunFrames(2);
    }
    bool Touching(const SceneObject& a, const SceneObject& b) const {
        return world.IsTouching(*a.FindComponent<Collider>(), *b.FindComponent<Collider>());
    }
    BoxVolume& box() const { return *trigger->FindComponent<BoxVolume>(); }

    SceneObject* body = nullptr;
    SceneObject* grandparent = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* trigger = nullptr;
    SceneObject* zone = nullptr;
    SceneObject* holder = nullptr;
};

TEST(FollowChangesTest, EveryChangeBetweenStepsReachesTheContacts) {
    struct Case {
        const char* change;
        std::function<void(Yard&)> make;
        bool touchingK;
    };
    const Case cases[] = {
        {"nothing", [](Yard&) {}, false},
        {"the trigger moved onto K",
         [](Yard& y) {
             y.trigger->transform.SetPosition({0.5f, 0, 0});
         },
         true},
        {"its parent moved",
         [](Yard& y) {
             y.parent->transform.SetLocalPosition({-2.5f, 0, 0});
         },
         true},
        {"its grandparent moved twice with nothing read in between",
         [](Yard& y) {
             y.grandparent->transform.SetLocalPosition({-9, 0, 0});
             y.grandparent->transform.SetLocalPosition({-2.5f, 0, 0});
         },
         true},
        {"its grandparent moved to x = 3 and turned half round",
         [](Yard& y) {
             y.grandparent->transform.SetLocalPosition({3, 0, 0});
             y.grandparent->transform.SetLocalEuler({0, 180, 0});
         },
         true},
        {"its grandparent turned a quarter round, some values read in between",
         [](Yard& y) {
             y.grandparent->transform.SetLocalPosition({1.5f, 0, 0});
             y.grandparent->transform.SetLocalEuler({0, 90, 0});  // T at (1.5, 0, -3)
             (void)y.trigger->transform.rotation();
             y.grandparent->transform.SetLocalPosition({0, 0, 3.5f});  // T at (0, 0, 0.5)
         },
         true},
        {"it went under the holder at K's place",
         [](Yard& y) {
             y.trigger->SetParent(y.holder, false);
             y.trigger->transform.SetLocalPosition({0, 0, 0.5f});
         },
         true},
        {"it grew",
         [](Yard& y) {
             y.trigger->transform.SetLocalScale({6, 1, 1});
         },
         true},
        {"its parent shrank (T to x = 0.3)",
         [](Yard& y) {
             y.parent->transform.SetLocalScale({0.1f, 1, 1});
         },
         true},
        {"its size field grew",
         [](Yard& y) {
             y.box().SetSize({6, 1, 1});
         },
         true},
        {"its centre field moved",
         [](Yard& y) {
             y.box().SetCenter({-2.5f, 0, 0});
         },
         true},
        {"moved onto K, then disabled",
         [](Yard& y) {
             y.trigger->transform.SetPosition({0, 0, 0});
             y.box().SetEnabled(false);
         },
         false},
        {"moved onto K, then made solid",
         [](Yard& y) {
             y.trigger->transform.SetPosition({0, 0, 0});
             y.box().SetTrigger(false);
         },
         false},
        {"disabled, moved onto K and enabled again",
         [](Yard& y) {
             y.box().SetEnabled(false);
             y.engine.RunFrame();
             y.trigger->transform.SetPosition({0, 0, 0});
             y.box().SetEnabled(true);
         },
         true},
        {"K went under the holder, which then moved to T",
         [](Yard& y) {
             y.body->SetParent(y.holder, true);
             y.holder->transform.SetLocalPosition({3, 0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Yard yard;
        ASSERT_FALSE(yard.Touching(*yard.trigger, *yard.body));
        c.make(yard);
        yard.engine.RunFrame();
        EXPECT_EQ(yard.Touching(*yard.trigger, *yard.body), c.touchingK);
        // And once more, with nothing changed: the contact stays as it is.
        yard.engine.RunFrame();
        EXPECT_EQ(yard.Touching(*yard.trigger, *yard.body), c.touchingK);
    }
}

// A static trigger hung below a moving body moves with it from then on
// (static triggers never meet each other; one on a body does).
TEST(FollowChangesTest, ATriggerPutUnderABodyMovesWithItFromTheNextStep) {
    Yard yard;
    yard.trigger->SetParent(yard.body, true);
    yard.engine.RunFrame();
    yard.body->transform.SetPosition({-3, 0, 6});  // T now at (0, 0, 6), in the zone
    yard.engine.RunFrame();
    EXPECT_TRUE(yard.Touching(*yard.trigger, *yard.zone));

    // Taken off the body again: static once more, so the zone no longer counts.
    yard.trigger->SetParent(nullptr, true);
    yard.engine.RunFrame();
    EXPECT_FALSE(yard.Touching(*yard.trigger, *yard.zone));
    yard.body->transform.SetPosition({-6, 0, 6});
    yard.engine.RunFrame();
    EXPECT_NEAR(glm::distance(yard.trigger->transform.position(), glm::vec3(0, 0, 6)), 0.0f, 1e-4f);
}

// A static solid moved by code must be met where it now is: a ball dropped
// onto a block slid under it lands on it, and falls once it is slid away.
TEST(FollowChangesTest, AStaticBlockMovedByCodeIsMetWhereItNowIs) {
    testing::PhysicsScene scene;
    SceneObject& block = scene.Block("block", {10, 0, 0}, {2, 1, 2});
    SceneObject& ball = scene.Make<SphereVolume>("ball", {0, 2, 0}, false);
    ball.AttachComponent<DynamicBody>();
    scene.engine.RunFrames(2);
    block.transform.SetPosition({0, 0, 0});
    scene.engine.RunFrames(60);
    EXPECT_NEAR(ball.transform.position().y, 1.0f, 0.05f);  // resting on the top at 0.5

    block.transform.SetPosition({10, 0, 0});
    scene.engine.RunFrames(40);
    EXPECT_LT(ball.transform.position().y, 0.0f);
}

// A collider class of its own may keep plain fields and no setters: it is
// looked at every step, so its changes apply as a box's set ones do.
class PlainBall final : public Collider {
    STACKYARD_COMPONENT(PlainBall)
public:
    float reach = 0.5f;
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = reach;
        return s;
    }
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Sphere && SameBits(applied.radius, reach);
    }
};

TEST(FollowChangesTest, APlainFieldOfAColliderClassOfItsOwnApplies) {
    testing::PhysicsScene scene;
    scene.world.SetGravity({0, 0, 0});
    const SceneObject& body = scene.Make("K", {0, 0, 0}, false, BodyKind::Kinematic);
    SceneObject& ball = scene.engine.scene.CreateObject("B");
    ball.transform.SetPosition({3, 0, 0});
    auto& plain = ball.AttachComponent<PlainBall>();
    plain.SetTrigger(true);
    scene.engine.RunFrames(2);
    EXPECT_FALSE(scene.world.IsTouching(*body.FindComponent<Collider>(), plain));
    plain.reach = 3.0f;
    scene.engine.RunFrame();
    EXPECT_TRUE(scene.world.IsTouching(*body.FindComponent<Collider>(), plain));
}

}  // namespace
}  // namespace stackyard
