/*
 * Tests a camera that follows a target and a counter that writes the frame rate. The follow is
 * checked in three steps: its angle interpolation alone, the place it settles in, and its exact
 * bits against a plain calculation over many frames. Components are attached to inactive objects
 * and given their fields before the object is switched on, so their first activation finds the
 * setup complete.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "game/generic/FpsCounter.h"
#include "game/generic/SmoothFollow.h"
#include "platform/scene/Engine.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

// The difference is wrapped into half a turn before it is scaled. From 350 to 10 it is +20 and not
// -340, so half way is 360; the result is not wrapped back to 0. A t above 1 stops at the goal: 0
// to 90 at 2 gives 90. Whole turns are dropped, so 540 is reached as 180.
TEST(SmoothFollow, LerpAngleTurnsTheShortWayRound) {
    const struct {
        float from, to, t, expected;
    } cases[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},  {0, 90, 0.5f, 45},
        {0, 90, 2.0f, 90},    {0, 540, 1.0f, 180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(LerpDegrees(c.from, c.to, c.t), c.expected, 1e-3f)
            << c.from << " -> " << c.to << " at " << c.t;
    }
}

// The runner at (4, 0, 2) heads along +x. Six units behind it is x = 4 - 6 = -2, z stays 2, and
// the height of 3 is added to the runner's 0, which gives the expected (-2, 3, 2).
TEST(SmoothFollow, SettlesBehindAndAboveTheTargetLookingAtIt) {
    Engine engine;
    SceneObject& runner = engine.scene.CreateObject("Runner");
    runner.transform.SetPosition({4, 0, 2});
    runner.transform.SetWorldEuler({0, 90, 0});  // heading +x
    SceneObject& eye = engine.scene.CreateObject("Camera");
    eye.SetActiveFlag(false);
    auto& follow = eye.AttachComponent<SmoothFollow>();
    SetField<Ref<SceneObject>>(follow, "target", runner);
    SetField<float>(follow, "distance", 6);
    SetField<float>(follow, "height", 3);
    eye.SetActiveFlag(true);

    engine.RunFrame();
    const glm::vec3 afterOne = eye.transform.position();
    EXPECT_GT(afterOne.y, 0.0f);
    EXPECT_LT(afterOne.y, 3.0f) << "height is damped, not jumped to";

    // The damping closes in on the goal by a share of what is left, so the wait is long and the
    // comparison has a tolerance.
    engine.RunSeconds(10);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(eye.transform.position(), glm::vec3(-2, 3, 2), 0.05f)))
        << eye.transform.position().x << ", " << eye.transform.position().z;
    const glm::vec3 toTarget =
        glm::normalize(runner.transform.position() - eye.transform.position());
    EXPECT_GT(glm::dot(eye.transform.forward(), toTarget), 0.999f);

    // The target is moved far away after being cleared, so a camera that still held on to it would
    // be caught by its x.
    SetField<Ref<SceneObject>>(follow, "target", nullptr);
    runner.transform.SetPosition({100, 0, 0});
    engine.RunFrame();
    EXPECT_NEAR(eye.transform.position().x, -2, 0.05f) << "no target, no move";
}

// The follow as the plain transform calls work it out, every world value read
// afresh through the parent chain.
void FollowByTransform(Transform& self, const Transform& target, const SmoothFollow& follow,
                       float dt) {
    // The camera's own yaw and height are read before it is moved, since both are starting values
    // for the damping. The order of the arithmetic matters too: the result is compared bit for
    // bit, and regrouping a float sum can change its last bit.
    const glm::vec3 goal = target.position();
    const float angle = LerpDegrees(self.worldEuler().y, target.worldEuler().y,
                                    FieldOf<float>(follow, "rotationDamping") * dt);
    const float currentHeight = self.position().y;
    // Moves a share of the remaining height, clamped to 1 so that a long frame cannot overshoot.
    // With a height of 0, a goal of 7, damping 3 and dt 0.1 the share is 0.3 and the new height
    // 2.1.
    const float newHeight =
        currentHeight + (goal.y + FieldOf<float>(follow, "height") - currentHeight) *
                            std::clamp(FieldOf<float>(follow, "heightDamping") * dt, 0.0f, 1.0f);
    const glm::vec3 heading = QuatFromEuler({0.0f, angle, 0.0f}) * glm::vec3(0, 0, 1);
    glm::vec3 place = goal - heading * FieldOf<float>(follow, "distance");
    // The heading is level, so until here the place has the target's own height; the damped height
    // replaces it.
    place.y = newHeight;
    self.SetPosition(place);
    // Comes after SetPosition because the direction is taken from where the camera stands now.
    self.LookAt(goal + heading * FieldOf<float>(follow, "lookAhead"));
}

// Compares memory and not values, so 0.0 and -0.0 count as different although == calls them equal.
// Scale is not compared.
bool SameBits(const Transform& a, const Transform& b) {
    return std::memcmp(&a.localPosition(), &b.localPosition(), sizeof(glm::vec3)) == 0 &&
           std::memcmp(&a.localRotation(), &b.localRotation(), sizeof(glm::quat)) == 0;
}

// The camera keeps what it read of its rig while the rig stands still; it must
// place itself to the bit as the plain transform calls would, also after the
// rig (or one above it) moves, turns or scales, and after it changes rigs.
TEST(SmoothFollow, PlacesItselfToTheBitAsTheTransformWouldAsItsRigChanges) {
    // With a damping of 0 the camera keeps its own yaw and ignores the runner's turning; with 3 it
    // turns after the runner.
    for (const float rotationDamping : {0.0f, 3.0f}) {
        SCOPED_TRACE(rotationDamping);
        Engine engine;
        SceneObject& runner = engine.scene.CreateObject("Runner");
        SceneObject& world = engine.scene.CreateObject("World");
        world.transform.SetPosition({1, 0.5f, -2});
        // Two rigs alike: one carries the follow camera, the other a camera
        // moved by the plain calls.
        std::vector<SceneObject*> rigs, spareRigs, eyes;
        // Index 0 belongs to the follow camera and index 1 to the plain one. Both need the same
        // numbers, or the bits would differ for reasons unrelated to the follow.
        for (int i = 0; i < 2; ++i) {
            SceneObject& rig = world.AddChild("Rig");
            rig.transform.SetLocalPosition({0.3f, 0.2f, 0.1f});
            rig.transform.SetLocalEuler({0, 20, 0});
            SceneObject& spare = world.AddChild("Spare");
            spare.transform.SetLocalPosition({-4, 1, 3});
            spare.transform.SetLocalEuler({5, -30, 0});
            SceneObject& eye = rig.AddChild("Eye");
            eye.transform.SetLocalPosition({0, 7, -9});
            eye.transform.SetLocalEuler({52, 0, 0});
            rigs.push_back(&rig);
            spareRigs.push_back(&spare);
            eyes.push_back(&eye);
        }
        eyes[0]->SetActiveFlag(false);
        auto& follow = eyes[0]->AttachComponent<SmoothFollow>();
        SetField<Ref<SceneObject>>(follow, "target", runner);
        SetField<float>(follow, "distance", 9);
        SetField<float>(follow, "height", 7);
        SetField<float>(follow, "heightDamping", 3);
        SetField<float>(follow, "rotationDamping", rotationDamping);
        SetField<float>(follow, "lookAhead", 2.5f);
        eyes[0]->SetActiveFlag(true);

        // The changes lie 40 frames apart, which leaves the rig still for long stretches in
        // between. The last one turns the common parent after the cameras have changed rigs, so it
        // reaches them through the spare rigs.
        const std::vector<std::pair<int, std::function<void(int)>>> changes = {
            {40,
             [&](int i) {
                 rigs[i]->transform.SetLocalPosition({2, -1, 4});
             }},
            {80,
             [&](int i) {
                 rigs[i]->transform.SetLocalEuler({0, 75, 0});
             }},
            {120, [&](int) { world.transform.SetLocalScale(glm::vec3(1.5f)); }},
            {160, [&](int i) { eyes[i]->SetParent(spareRigs[i]); }},
            {200,
             [&](int) {
                 world.transform.SetLocalEuler({0, -40, 0});
             }},
        };
        for (int frame = 0; frame < 240; ++frame) {
            // The runner swings, climbs and advances along z. At 3 degrees a frame it makes two
            // full turns in 240 frames, so the yaw passes its wrap more than once.
            runner.transform.SetPosition(
                {std::sin(frame * 0.05f) * 6, 0.02f * frame, frame * 0.1f});
            runner.transform.SetWorldEuler({0, frame * 3.0f, 0});
            for (const auto& [at, change] : changes) {
                if (at == frame) {  // each change sets a value: once for both rigs or twice
                    change(0);
                    change(1);
                }
            }
            // The engine moves the first camera, then the second is moved by hand with the frame
            // time just used. Doing it before RunFrame would use the time of the previous frame.
            engine.RunFrame();
            FollowByTransform(eyes[1]->transform, runner.transform, follow,
                              static_cast<float>(engine.time.frameTime));
            // Each frame starts from the last one's result, so the test stops at the first
            // difference.
            ASSERT_TRUE(SameBits(eyes[0]->transform, eyes[1]->transform)) << "frame " << frame;
        }
    }
}

TEST(FpsCounter, WritesFramesPerSecondOfRealTimeIntoItsLabel) {
    Engine engine;
    engine.time.timeFactor = 0.5;  // slowed game time must not slow the count
    SceneObject& object = engine.scene.CreateObject("Fps");
    object.SetActiveFlag(false);
    auto& text = object.AttachComponent<Text>();
    auto& counter = object.AttachComponent<FpsCounter>();
    object.SetActiveFlag(true);
    // At 60 frames a second, 10 frames are a sixth of a second, too short for an interval; 40 are
    // enough for one. If the halved game time were used, the label would not read 60.
    engine.RunFrames(10);
    EXPECT_EQ(text.text, "") << "nothing until a whole interval has passed";
    engine.RunFrames(30);
    EXPECT_EQ(text.text, "FPS 60");
    EXPECT_NEAR(counter.fps(), 60.0f, 0.5f);
}

}  // namespace
}  // namespace stackyard
