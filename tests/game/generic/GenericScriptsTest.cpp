#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "game/generic/FpsCounter.h"
#include "game/generic/SmoothFollow.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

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

TEST(SmoothFollow, SettlesBehindAndAboveTheTargetLookingAtIt) {
    Engine engine;
    SceneObject& runner = engine.scene.CreateObject("Runner");
    runner.transform.SetPosition({4, 0, 2});
    runner.transform.SetWorldEuler({0, 90, 0});  // heading +x
    SceneObject& eye = engine.scene.CreateObject("Camera");
    eye.SetActiveFlag(false);
    auto& follow = eye.AttachComponent<SmoothFollow>();
    follow.target = runner;
    follow.distance = 6;
    follow.height = 3;
    eye.SetActiveFlag(true);

    engine.RunFrame();
    const glm::vec3 afterOne = eye.transform.position();
    EXPECT_GT(afterOne.y, 0.0f);
    EXPECT_LT(afterOne.y, 3.0f) << "height is damped, not jumped to";

    engine.RunSeconds(10);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(eye.transform.position(), glm::vec3(-2, 3, 2), 0.05f)))
        << eye.transform.position().x << ", " << eye.transform.position().z;
    const glm::vec3 toTarget =
        glm::normalize(runner.transform.position() - eye.transform.position());
    EXPECT_GT(glm::dot(eye.transform.forward(), toTarget), 0.999f);

    follow.target = nullptr;
    runner.transform.SetPosition({100, 0, 0});
    engine.RunFrame();
    EXPECT_NEAR(eye.transform.position().x, -2, 0.05f) << "no target, no move";
}

TEST(FpsCounter, WritesFramesPerSecondOfRealTimeIntoItsLabel) {
    Engine engine;
    engine.time.timeFactor = 0.5;  // slowed game time must not slow the count
    SceneObject& object = engine.scene.CreateObject("Fps");
    object.SetActiveFlag(false);
    auto& text = object.AttachComponent<Text>();
    auto& counter = object.AttachComponent<FpsCounter>();
    object.SetActiveFlag(true);
    engine.RunFrames(10);
    EXPECT_EQ(text.text, "") << "nothing until a whole interval has passed";
    engine.RunFrames(30);
    EXPECT_EQ(text.text, "FPS 60");
    EXPECT_NEAR(counter.fps(), 60.0f, 0.5f);
}

}  // namespace
}  // namespace stackyard
