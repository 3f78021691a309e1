/*
 * Small scenes are stepped through the engine, and the resulting places and speeds of characters
 * and of dynamic and kinematic bodies are compared with simple arithmetic. The usual path is to
 * create an object inactive, attach its collider and body, set their fields, activate it and then
 * run frames; changes made by code are checked after a following step. One step is 0.02 s, which
 * the velocity and torque figures depend on. The closing tests leave the fixture: one runs a whole
 * scene twice for exact equality, the other checks authored values without any scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/scene/AuthoredCheck.h"

#include "tests/platform/physics/PhysicsScene.h"

namespace stackyard {
namespace {

// A 10 m x 10 m floor whose top is at y = 0, from x = -5 to 5.
class BodyTest : public ::testing::Test, protected testing::PhysicsScene {
protected:
    // Block takes a centre and a full size, so half of the height 1 above -0.5 puts the top at 0.
    BodyTest() { Block("floor", {0, -0.5f, 0}, {10, 1, 10}); }
};

TEST_F(BodyTest, ACharacterWalkingOffAnEdgeFalls) {
    SceneObject& runner = Runner({2, 0, 0});
    auto& body = *runner.FindComponent<CharacterBody>();
    // Set once and kept: the runner still moves at 3 m/s after leaving the floor, so 2 s take it
    // from x = 2 to 8.
    body.SetHorizontalVelocity({3, 0, 0});
    engine.RunSeconds(0.5);
    EXPECT_NEAR(runner.transform.position().x, 3.5f, 0.05f);
    EXPECT_NEAR(runner.transform.position().y, 0.0f, 0.05f) << "carried by the floor";
    EXPECT_TRUE(body.onGround());

    // The capsule's centre is 0.4 m past the edge after about 1.13 s, which leaves nearly 0.9 s of
    // falling; the bounds below are loose enough for that.
    engine.RunSeconds(1.5);  // past x = 5 + radius
    EXPECT_NEAR(runner.transform.position().x, 8.0f, 0.1f);
    EXPECT_LT(runner.transform.position().y, -2.0f);
    EXPECT_LT(body.velocity().y, -5.0f);
    EXPECT_FALSE(body.onGround());
}

// A block grown by its scale (as a tween grows it) is solid to its new size
// at once, and a trigger grown into a body meets it; shrunk, both let go.
TEST_F(BodyTest, ARescaledColliderTakesItsNewSizeAtTheNextStep) {
    SceneObject& step = Block("step", {0, 0.25f, 0}, {2, 0.5f, 2});  // top at 0.5
    // A runner's position is at its feet, so standing on the step means y = 0.5.
    SceneObject& runner = Runner({0, 0.5f, 0});
    engine.RunSeconds(0.2);
    EXPECT_NEAR(runner.transform.position().y, 0.5f, 0.05f);
    // Scaling works about the block's centre: 0.25 + 0.25 * 0.2 = 0.3. The runner has to drop the
    // 0.2 m, hence the longer run.
    step.transform.SetLocalScale({1, 0.2f, 1});  // top at 0.3
    engine.RunSeconds(0.5);
    EXPECT_NEAR(runner.transform.position().y, 0.3f, 0.05f);

    // With radius 0.5 each, the ring ends at x = 3.5 and the mover starts at 4, so they begin 0.5
    // m apart.
    SceneObject& ring = Make<SphereVolume>("ring", {3, 0.5f, 0}, true);
    Make<SphereVolume>("mover", {4.5f, 0.5f, 0}, false, testing::BodyKind::Kinematic);
    engine.RunFrame();
    EXPECT_EQ(world.contactCount(), 0u);
    ring.transform.SetLocalScale(glm::vec3(2.5f));  // radius 1.25: 0.25 m into the mover
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"ring+mover", "mover+ring"}));
    // Radius 0.75 reaches x = 3.75, short of the mover at 4.
    ring.transform.SetLocalScale(glm::vec3(1.5f));
    engine.RunFrame();
    EXPECT_EQ(world.contactCount(), 0u);
}

TEST_F(BodyTest, AWallStopsACharacterThatSlidesAlongItUpright) {
    Block("wall", {2.5f, 1, 0}, {1, 2, 10});  // its face at x = 2
    SceneObject& runner = Runner({0, 0, 0});
    // Diagonal, so that the wall can take the x part away while the z part carries on: 3 m in 1 s.
    runner.FindComponent<CharacterBody>()->SetHorizontalVelocity({3, 0, 3});
    engine.RunSeconds(1.0);
    const glm::vec3 p = runner.transform.position();
    EXPECT_LT(p.x, 2.0f - 0.4f + 0.02f) << "the capsule's radius from the wall";
    // The lower bound proves that it did reach the wall and was not held up or thrown back
    // earlier.
    EXPECT_GT(p.x, 1.5f);
    EXPECT_NEAR(p.z, 3.0f, 0.1f) << "sliding on at full pace";
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "not climbing the wall";
    // Compared exactly, since contact with the wall must not turn the character at all.
    EXPECT_EQ(runner.transform.rotation(), glm::quat(1, 0, 0, 0)) << "not tipped over";
}

TEST_F(BodyTest, ARampCarriesACharacterUp) {
    // A 20-degree ramp rising along +x from about x = 1.
    const float angle = glm::radians(20.0f);
    // The centre lies half the length, 4 m, up the slope from x = 1 and is lowered by half the
    // thickness. Once turned, the upper edge of the low end is about level with the floor, so
    // there is no lip to climb.
    SceneObject& ramp =
        Block("ramp", {1 + 4 * std::cos(angle), 4 * std::sin(angle) - 0.1f, 0}, {8, 0.2f, 4});
    ramp.transform.SetWorldEuler({0, 0, 20});
    SceneObject& runner = Runner({-1, 0, 0});
    runner.FindComponent<CharacterBody>()->SetHorizontalVelocity({2, 0, 0});
    // On flat ground 3 s at 2 m/s would bring it to x = 5; the bound of 4 allows for the slope.
    engine.RunSeconds(3.0);
    const glm::vec3 p = runner.transform.position();
    EXPECT_GT(p.x, 4.0f);
    // The surface is near (x - 1) * tan 20. At x = 5 that is 1.46, and the two bounds accept 1.27
    // to 1.74.
    EXPECT_GT(p.y, (p.x - 1.5f) * std::tan(angle)) << "on the ramp, not under it";
    EXPECT_LT(p.y, (p.x - 0.5f) * std::tan(angle) + 0.1f);
}

TEST_F(BodyTest, ACharacterMovedByCodeCarriesOnFromThere) {
    SceneObject& runner = Runner({0, 0, 0});
    runner.FindComponent<CharacterBody>()->SetHorizontalVelocity({0, 0, 1});
    engine.RunSeconds(0.5);
    // The velocity survives the move, so the next half second adds 0.5 m along z from the new
    // place. The 90-degree turn does not redirect it, because the velocity is in world axes.
    runner.transform.SetPosition({-3, 0, 0});
    runner.transform.SetWorldEuler({0, 90, 0});
    engine.RunSeconds(0.5);
    const glm::vec3 p = runner.transform.position();
    EXPECT_NEAR(p.x, -3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.5f, 0.03f);
    EXPECT_NEAR(runner.transform.worldEuler().y, 90.0f, 1e-3f) << "its rotation is the transform's";

    // Fallen off the floor and put back on it, it lands softly: the fall is gone.
    runner.transform.SetPosition({8, 0, 0});
    engine.RunSeconds(1.0);
    ASSERT_LT(runner.FindComponent<CharacterBody>()->velocity().y, -8.0f);
    runner.transform.SetPosition({0, 0.5f, 0});
    // From 0.5 m up it cannot have landed within one step, so a low speed here means that the old
    // fall was dropped on the move, not stopped by the floor.
    engine.RunFrame();
    EXPECT_GT(runner.FindComponent<CharacterBody>()->velocity().y, -0.5f);
}

TEST_F(BodyTest, GravityPullsDynamicBodiesOnlyWhenTheyUseIt) {
    struct Case {
        const char* name;
        bool useGravity;
        bool kinematic;
        float height;  // after 2 s
    };
    // The first ball rests at its radius, 0.5. The last has gravity switched on as well, to show
    // that being kinematic overrides it.
    const Case cases[] = {
        {"falls onto the floor", true, false, 0.5f},
        {"floats", false, false, 3.0f},
        {"kinematic stays", true, true, 3.0f},
    };
    for (const Case& c : cases) {
        SceneObject& ball = engine.scene.CreateObject(c.name);
        // Keeps the body out of the simulation until both flags are set.
        ball.SetActiveFlag(false);
        ball.transform.SetPosition({0, 3, 0});
        ball.AttachComponent<SphereVolume>();
        auto& body = ball.AttachComponent<DynamicBody>();
        body.useGravity = c.useGravity;
        body.kinematic = c.kinematic;
        ball.SetActiveFlag(true);
        engine.RunSeconds(2.0);
        EXPECT_NEAR(ball.transform.position().y, c.height, 0.03f) << c.name;
        engine.scene.Destroy(ball);
        // Lets the destroyed ball leave the world before the next one starts at the same place.
        engine.RunFrame();
    }
}

TEST_F(BodyTest, AKinematicBodyPushesADynamicOneOutOfItsWay) {
    SceneObject& crate = engine.scene.CreateObject("crate");
    crate.SetActiveFlag(false);
    crate.transform.SetPosition({0, 0.5f, 0});
    crate.AttachComponent<BoxVolume>();
    crate.AttachComponent<DynamicBody>();
    crate.SetActiveFlag(true);
    SceneObject& pusher = engine.scene.CreateObject("pusher");
    pusher.SetActiveFlag(false);
    pusher.transform.SetPosition({-2, 0.5f, 0});
    pusher.AttachComponent<BoxVolume>();
    pusher.AttachComponent<DynamicBody>().kinematic = true;
    pusher.SetActiveFlag(true);
    // Linear easing gives a steady 3 m/s, and the 1.2 s run outlasts the tween.
    engine.tweens.Position(pusher, {1, 0.5f, 0}, 1.0f).SetEase(Ease::Linear);
    engine.RunSeconds(1.2);
    // The pusher ends with its front face at 1.5, so the crate's centre has to be at 2 or beyond;
    // 0.1 is tolerance.
    EXPECT_GT(crate.transform.position().x, 1.9f);
    EXPECT_NEAR(pusher.transform.position().x, 1.0f, 1e-5f) << "nothing pushes back";
}

// Its velocity is how far code moved it in the step, turning included, with a
// solid shape, with only a trigger, or with no collider at all.
TEST_F(BodyTest, AKinematicBodysVelocityIsHowCodeMovedIt) {
    struct Case {
        const char* body;
        std::function<void(SceneObject&)> give;
    };
    const Case cases[] = {
        {"a solid box", [](SceneObject& o) { o.AttachComponent<BoxVolume>(); }},
        {"a trigger box", [](SceneObject& o) { o.AttachComponent<BoxVolume>().SetTrigger(true); }},
        {"no collider", [](SceneObject&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        SceneObject& mover = engine.scene.CreateObject(c.body);
        mover.SetActiveFlag(false);
        mover.transform.SetPosition({0, 3, 0});
        c.give(mover);
        auto& body = mover.AttachComponent<DynamicBody>();
        body.kinematic = true;
        mover.SetActiveFlag(true);
        // Establishes the starting place, so that the first move below is measured from it and not
        // from wherever a new body begins.
        engine.RunFrame();
        for (int step = 1; step <= 3; ++step) {
            mover.transform.SetPosition({0.1f * static_cast<float>(step), 3, 0});
            // One degree in each 0.02 s step is 50 degrees a second.
            mover.transform.SetLocalEuler({0, 1.0f * static_cast<float>(step), 0});
            engine.RunFrame();
            EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);  // 0.1 m in 0.02 s
            EXPECT_NEAR(body.velocity().y, 0.0f, 1e-3f);
            EXPECT_NEAR(body.angularVelocity().y, glm::radians(50.0f), 1e-3f);
        }
        // The same place as in the third step: writing the position again without moving must give
        // zero velocity.
        mover.transform.SetPosition({0.3f, 3, 0});
        engine.RunFrame();
        EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-3f);
        engine.scene.Destroy(mover);
        engine.RunFrame();
    }
}

TEST_F(BodyTest, TorqueActsOverTheNextStepThenIsUsedUp) {
    world.SetGravity({0, 0, 0});
    struct Case {
        const char* name;
        bool freezeZ;
        float spin;  // about z after the push, radians a second
    };
    // A unit sphere of mass 1: inertia 0.1, so 1 N m over 0.02 s gives 0.2 rad/s.
    const Case cases[] = {{"free", false, 0.2f}, {"frozen about z", true, 0.0f}};
    for (const Case& c : cases) {
        SceneObject& ball = engine.scene.CreateObject(c.name);
        ball.SetActiveFlag(false);
        ball.transform.SetPosition({0, 10, 0});
        ball.AttachComponent<SphereVolume>();
        auto& body = ball.AttachComponent<DynamicBody>();
        // Without drag the spin stays as it was after the push, so the later check can use the
        // same figure.
        body.angularDrag = 0.0f;
        body.lockRotationZ = c.freezeZ;
        ball.SetActiveFlag(true);
        // The ball is in the world for one step before the torque is applied.
        engine.RunFrame();
        body.ApplyTorque({0, 0, 1});
        engine.RunFrame();
        EXPECT_NEAR(body.angularVelocity().z, c.spin, 1e-4f) << c.name;
        // The torque is used up even when the frozen axis let none of it act.
        EXPECT_EQ(body.pendingTorque(), glm::vec3(0.0f)) << c.name;
        // Were the torque kept, five more steps would raise the free ball from 0.2 to 1.2 rad/s.
        engine.RunFrames(5);
        EXPECT_NEAR(body.angularVelocity().z, c.spin, 1e-4f) << c.name << ": no more pushes";
        engine.scene.Destroy(ball);
        engine.RunFrame();
    }
}

TEST_F(BodyTest, ABallRollsUnderContinuousTorque) {
    SceneObject& ball = engine.scene.CreateObject("ball");
    ball.SetActiveFlag(false);
    ball.transform.SetPosition({0, 0.5f, 0});
    ball.AttachComponent<SphereVolume>();
    auto& body = ball.AttachComponent<DynamicBody>();
    ball.SetActiveFlag(true);
    for (int frame = 0; frame < 50; ++frame) {
        // Applied anew in each frame, since a step uses it up. Over 1 s, rolling without slip or
        // drag would cover about 1.4 m; the test asks for 0.5.
        body.ApplyTorque({0, 0, 2});  // about +z: rolls towards -x
        engine.RunFrame();
    }
    EXPECT_LT(ball.transform.position().x, -0.5f);
    EXPECT_NEAR(ball.transform.position().y, 0.5f, 0.02f);
}

// The same scene run twice gives the same placements, to the bit.
TEST(PhysicsDeterminism, TwoRunsAgreeExactly) {
    // Builds a separate engine and world on each call, so nothing carries over from one run to the
    // next.
    auto run = [] {
        testing::PhysicsScene scene;
        scene.Block("floor", {0, -0.5f, 0}, {10, 1, 10});
        std::vector<SceneObject*> balls;
        for (int i = 0; i < 6; ++i) {
            SceneObject& ball = scene.engine.scene.CreateObject("ball");
            ball.SetActiveFlag(false);
            // Unit spheres 1.1 m apart in height do not touch at first, but their small sideways
            // offsets make them land on one another, so contacts take part in the comparison.
            ball.transform.SetPosition({0.3f * static_cast<float>(i), 1.0f + 1.1f * i, 0.1f * i});
            ball.AttachComponent<SphereVolume>();
            ball.AttachComponent<DynamicBody>();
            ball.SetActiveFlag(true);
            // The pointers are used after more objects have been created, which requires the scene
            // to keep its objects at fixed addresses.
            balls.push_back(&ball);
        }
        SceneObject& runner = scene.Runner({-3, 0, 0});
        // At 2 m/s for 3 s its path leads through the balls, so the character's handling is
        // covered too.
        runner.FindComponent<CharacterBody>()->SetHorizontalVelocity({2, 0, 0.1f});
        scene.engine.RunSeconds(3.0);
        std::vector<glm::vec3> placements;
        for (SceneObject* ball : balls) {
            placements.push_back(ball->transform.position());
        }
        placements.push_back(runner.transform.position());
        return placements;
    };
    // No tolerance: a difference in the last bit of any coordinate fails.
    EXPECT_EQ(run(), run());
}

TEST(PhysicsAuthoring, BadSizesAndMassesAreReported) {
    struct Case {
        const char* name;
        std::function<void(AuthoredCheck&)> check;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"box",
         [](AuthoredCheck& c) {
             BoxVolume b;
             b.SetSize({1, -1, 1});
             b.CheckAuthored(c);
         },
         {"size.y: expected a length of at least 0"}},
        {"a box wider than any level",
         [](AuthoredCheck& c) {
             BoxVolume b;
             // Both limits in one case: x is far too long, while z at exactly 1000 draws no
             // message.
             b.SetSize({1e30f, 1, 1000});
             b.CheckAuthored(c);
         },
         {"size.x: 1e+30 is longer than the 1000 m a collider may be"}},
        {"sphere",
         [](AuthoredCheck& c) {
             SphereVolume s;
             // NaN compares false with everything, so a plain test for below 0 would let it
             // through; it has to be reported like a negative length.
             s.SetRadius(NAN);
             s.CheckAuthored(c);
         },
         {"radius: expected a length of at least 0"}},
        {"capsule",
         [](AuthoredCheck& c) {
             CapsuleVolume s;
             s.SetHeight(-2);
             s.CheckAuthored(c);
         },
         {"height: expected a length of at least 0"}},
        {"rigidbody",
         [](AuthoredCheck& c) {
             DynamicBody r;
             r.mass = 0;
             // Two bad fields in one body: the check goes on after the first and reports both,
             // mass before drag.
             r.drag = -1;
             r.Check(c);
         },
         {"mass 0 is not above 0", "drag -1 is below 0"}},
        {"defaults",
         [](AuthoredCheck& c) {
             CapsuleVolume s;
             s.CheckAuthored(c);
         },
         {}},
    };
    for (const Case& c : cases) {
        AuthoredCheck check;
        c.check(check);
        // Whole lists are compared, so an extra, missing or reordered message fails as well.
        EXPECT_EQ(check.errors(), c.errors) << c.name;
    }
}

}  // namespace
}  // namespace stackyard
