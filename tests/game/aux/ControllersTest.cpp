/*
 * Drives small game components in two ways. The input tests attach one component to an object in a
 * new engine, set axes or keys, run a frame and read what was left on the body or the application.
 * The authored-data test needs no engine: it builds components directly, changes their fields step
 * by step and compares the collected error texts, so each expectation depends on the fields set
 * before it.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/aux/AimLineManager.h"
#include "game/aux/ObstacleDisplay.h"
#include "game/aux/PlayerController.h"
#include "game/aux/Quit.h"
#include "game/aux/RunnerSetupManager.h"
#include "platform/physics/DynamicBody.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Horizontal input goes to x and vertical to z, both with their sign kept. At Speed 30, axes of
// 0.5 and 0.25 expect a torque of (15, 0, 7.5) times the frame time.
TEST(PlayerControllerTest, AxesTurnTheBodyAboutWorldXAndZScaledByFrameTime) {
    struct Case {
        float horizontal;
        float vertical;
        glm::vec3 perFrameOverSpeed;  // torque / (Speed x frame time)
    };
    const Case cases[] = {
        {0.0f, 0.0f, {0, 0, 0}},
        {1.0f, 0.0f, {1, 0, 0}},
        {0.0f, -1.0f, {0, 0, -1}},
        {0.5f, 0.25f, {0.5f, 0, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + ", " + std::to_string(c.vertical));
        // A new engine and body for each case, so no axis value or torque carries over from the
        // one before.
        Engine engine;
        SceneObject& ball = engine.scene.CreateObject("Ball");
        auto& body = ball.AttachComponent<DynamicBody>();
        ball.AttachComponent<PlayerController>().Speed = 30.0f;
        engine.input.SetAxis("Horizontal", c.horizontal);
        engine.input.SetAxis("Vertical", c.vertical);
        engine.RunFrame();
        const glm::vec3 expected =
            c.perFrameOverSpeed * 30.0f * static_cast<float>(engine.time.frameTime);
        EXPECT_NEAR(glm::distance(body.pendingTorque(), expected), 0.0f, 1e-6f);
    }
}

TEST(QuitTest, BackKeyQuitsOnlyOnTheFrameItGoesDown) {
    Engine engine;
    engine.scene.CreateObject("Quit").AttachComponent<Quit>();
    engine.RunFrame();
    EXPECT_FALSE(engine.application.quitRequested);
    // Another key goes first to show that not just any key quits. Escape has to come last, as the
    // test never clears the flag.
    engine.input.PressKey(Key::Space);
    engine.RunFrame();
    EXPECT_FALSE(engine.application.quitRequested);
    engine.input.PressKey(Key::Escape);
    engine.RunFrame();
    EXPECT_TRUE(engine.application.quitRequested);
}

// Uses a new collector on each call, so a component can be checked again after a change without
// its earlier errors.
std::vector<std::string> Check(const Component& component) {
    AuthoredCheck check;
    component.Check(check);
    return check.errors();
}

TEST(AuxAuthoredCheckTest, MissingOrUnknownValuesAreNamed) {
    RunnerSetupManager setup;
    EXPECT_THAT(Check(setup), IsEmpty());
    setup.typeName = "SplineTrack";
    EXPECT_EQ(setup.runnerType(), RunnerType::SplineTrack);
    EXPECT_THAT(Check(setup), IsEmpty());
    setup.typeName = "Spline";
    EXPECT_THAT(Check(setup),
                ElementsAre(HasSubstr("type must be \"Classic\" or \"SplineTrack\"")));
    // An unknown name is reported, yet still resolves to Classic.
    EXPECT_EQ(setup.runnerType(), RunnerType::Classic);

    Template obstacle("obstacle");
    ObstacleDisplay spawner;
    EXPECT_THAT(Check(spawner), IsEmpty()) << "no templates: nothing to place";
    // The first entry is set and the second empty, so only index 1 is named. With templates
    // listed, the missing positions become an error too.
    spawner.spawnObjectPrefabList = {obstacle.root(), Ref<SceneObject>()};
    EXPECT_THAT(Check(spawner),
                ElementsAre(HasSubstr("spawnObjectPrefabList[1]"), HasSubstr("spawnPositions")));

    AimLineManager aim;
    aim.vertexCount = 5;
    EXPECT_THAT(Check(aim),
                ElementsAre(HasSubstr("startPoint"), HasSubstr("peakPoint"), HasSubstr("endPoint"),
                            HasSubstr("_lineRenderer"), HasSubstr("spherePrefab")));

    // One marker is made per vertex at start: millions would hang the game.
    Template marker("marker");
    // One object can fill every reference, which leaves the vertex count as the only possible
    // error in the loop below.
    aim.startPoint = aim.peakPoint = aim.endPoint = marker.root();
    aim._lineRenderer = marker.root().AttachComponent<PolylineRenderer>();
    aim.spherePrefab = marker.root();
    EXPECT_THAT(Check(aim), IsEmpty());
    for (float count : {5e6f, -1.0f}) {
        aim.vertexCount = count;
        EXPECT_THAT(Check(aim), ElementsAre("vertexCount " + AuthoredCheck::Number(count) +
                                            " is outside 0 to 1000"));
    }
}

}  // namespace
}  // namespace stackyard
