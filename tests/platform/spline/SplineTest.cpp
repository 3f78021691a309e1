/*
 * Runs spline followers through a real engine and compares where they end up with the path's own
 * geometry. The fixture builds a path object and a runner object in one scene; the tests then
 * advance frames and read the runner's transform and distance. The looping test makes a new engine
 * for each case, and the authoring check needs no engine at all.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

namespace stackyard {
namespace {

// Compares each component by itself, so the tolerance is per axis and not a distance between the
// points.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, tolerance));
}

class SplineTest : public ::testing::Test {
protected:
    Engine engine;

    SplinePath& Path(std::vector<glm::vec3> points, bool closed = false) {
        SceneObject& object = engine.scene.CreateObject("path");
        auto& path = object.AttachComponent<SplinePath>();
        path.points = std::move(points);
        path.closed = closed;
        return path;
    }
    SplineFollower& Follower(SplinePath& path, float speed) {
        SceneObject& object = engine.scene.CreateObject("runner");
        // The runner stays inactive until its path and speed are set, so it never becomes active
        // half configured.
        object.SetActiveFlag(false);
        auto& follower = object.AttachComponent<SplineFollower>();
        follower.path = path;
        follower.speed = speed;
        object.SetActiveFlag(true);
        return follower;
    }
};

TEST_F(SplineTest, AFollowerRunsAlongAtItsSpeedShiftedByItsOffset) {
    SplinePath& path = Path({{0, 0, 0}, {0, 0, 10}});
    SplineFollower& runner = Follower(path, 2.0f);
    runner.SetMotionOffset({1.5f, 0.5f});
    // At 2 m/s for one second the runner should be at z = 2; the tolerance of 0.05 allows for
    // 0.025 s of travel either way.
    engine.RunSeconds(1.0);
    // Heading +z: its right is +x.
    EXPECT_TRUE(Near(runner.transform().position(), {1.5f, 0.5f, 2.0f}, 0.05f))
        << runner.transform().position().z;
    EXPECT_TRUE(Near(runner.transform().forward(), {0, 0, 1}));

    // A new offset replaces the old one: x goes to -5, not to 1.5 - 5 = -3.5, and within a single
    // frame.
    runner.SetMotionOffset({-5, 0});
    engine.RunFrame();
    EXPECT_NEAR(runner.transform().position().x, -5.0f, 1e-4f);

    // The path's object moves: the way follows it.
    path.transform().SetPosition({10, 0, 0});
    // The sideways offset is added to the moved path: 10 - 5 = 5.
    engine.RunFrame();
    EXPECT_NEAR(runner.transform().position().x, 5.0f, 1e-4f);
}

TEST_F(SplineTest, TheCurvePassesThroughEveryPointAndTheOffsetFollowsItsTurns) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    SplinePath& path = Path(points);
    for (const glm::vec3& point : points) {
        float closest = 1e9f;
        // Samples lie 0.01 apart, so one of them falls within about 0.005 of the curve's nearest
        // approach to the point. That leaves room under the 0.01 limit.
        for (float d = 0; d <= path.length(); d += 0.01f) {
            closest = std::min(closest, glm::distance(path.PositionAt(d), point));
        }
        EXPECT_LT(closest, 0.01f) << point.x << ", " << point.z;
    }
    // The three straight legs add up to 30, and a curve through the same four points can't be
    // shorter.
    EXPECT_GT(path.length(), 30.0f);
    EXPECT_LT(path.length(), 32.0f) << "rounded corners, no loops";

    // Halfway round the U it heads +x: its right is -z.
    SplineFollower& runner = Follower(path, 0.0f);
    // With a speed of 0 the distance set by hand stays put, so the expected position can be taken
    // from the same distance.
    runner.distance = path.length() / 2;
    runner.SetMotionOffset({2, 0});
    engine.RunFrame();
    EXPECT_TRUE(Near(runner.transform().position(),
                     path.PositionAt(runner.distance) + glm::vec3(0, 0, -2), 0.05f));
}

TEST_F(SplineTest, AnOpenPathEndsUnlessLoopedAndAClosedOneGoesRound) {
    struct Case {
        const char* name;
        bool closed;
        bool loop;
        bool atEnd;
    };
    // A 30 m run on a path of about 20 m (about 35 m closed).
    const Case cases[] = {
        {"open: stops at the last point", false, false, true},
        {"open, looped: starts over", false, true, false},
        {"closed: goes on round", true, false, false},
    };
    for (const Case& c : cases) {
        Engine run;
        SceneObject& pathObject = run.scene.CreateObject("path");
        auto& path = pathObject.AttachComponent<SplinePath>();
        path.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
        path.closed = c.closed;
        SceneObject& object = run.scene.CreateObject("runner");
        auto& runner = object.AttachComponent<SplineFollower>();
        runner.path = path;
        runner.speed = 5.0f;
        runner.loop = c.loop;
        run.RunSeconds(6.0);
        const float total = path.length();
        // 5 m/s for 6 s is 30 m. On the looped path of about 20 m the remainder is about 10; on
        // the closed one of about 35 m it is still 30; the plain open path stops at its length.
        const float expected = c.closed || c.loop ? std::fmod(30.0f, total) : total;
        EXPECT_NEAR(runner.distance, expected, 0.1f) << c.name;
        EXPECT_EQ(runner.atEnd(), c.atEnd) << c.name;
        EXPECT_TRUE(Near(object.transform.position(), path.PositionAt(expected), 0.1f)) << c.name;
    }
}

TEST(SplineAuthoring, APathNeedsTwoPoints) {
    SplinePath path;
    path.points = {{0, 0, 0}};
    AuthoredCheck check;
    // The component is checked without a scene object, so the authoring check must work from its
    // fields alone.
    path.CheckAuthored(check);
    EXPECT_EQ(check.errors(), (std::vector<std::string>{"points: expected at least 2"}));
}

}  // namespace
}  // namespace stackyard
