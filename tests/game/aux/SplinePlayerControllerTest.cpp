/*
 * Checks how SplinePlayerController turns pointer drags into the sideways offset of a
 * SplineFollower. SplineRunner puts both components on one object, and its Press, DragTo and
 * Release each feed the engine's input and run one frame, so a result can be read right after the
 * call. The offset carries over from step to step, which makes the order of drags within a test
 * matter.
 */
#include <gmock/gmock.h>

#include "game/aux/SplinePlayerController.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

// A runner on a straight 100-unit path along +z, steered by drags.
struct SplineRunner {
    SplineRunner() {
        SceneObject& track = engine.scene.CreateObject("Track");
        auto& path = track.AttachComponent<SplinePath>();
        path.points = {{0, 0, 0}, {0, 0, 100}};
        SceneObject& body = engine.scene.CreateObject("Runner");
        // Inactive while it is assembled, so the path, the speed and both components are in place
        // when the object becomes active.
        body.SetActiveFlag(false);
        follower = &body.AttachComponent<SplineFollower>();
        follower->path = path;
        follower->speed = 2.0f;
        controller = &body.AttachComponent<SplinePlayerController>();
        body.SetActiveFlag(true);
        engine.RunFrame();
    }
    void Press(glm::vec2 at) {
        engine.input.PressPointer(at);
        engine.RunFrame();
    }
    void DragTo(glm::vec2 at) {
        engine.input.MovePointer(at);
        engine.RunFrame();
    }
    void Release(glm::vec2 at) {
        engine.input.ReleasePointer(at);
        engine.RunFrame();
    }
    float Sideways() const { return follower->motionOffset.x; }

    Engine engine;
    SplineFollower* follower = nullptr;
    SplinePlayerController* controller = nullptr;
};

TEST(SplinePlayerControllerTest, DragMovesSidewaysAHundredthAPixelWithinFive) {
    SplineRunner r;
    r.Press({300, 400});
    EXPECT_EQ(r.follower->motionOffset, glm::vec2(0, 0)) << "a press alone moves nothing";
    // 100 pixels to the right give 1.0; the 50 pixels upward must leave y at 0.
    r.DragTo({400, 450});
    EXPECT_NEAR(r.Sideways(), 1.0f, 1e-5f);
    EXPECT_EQ(r.follower->motionOffset.y, 0.0f) << "vertical drags never lift it";
    r.engine.RunFrame();  // held still: the follower places it off the centre line
    EXPECT_NEAR(r.Sideways(), 1.0f, 1e-5f);
    EXPECT_NEAR(r.follower->transform().position().x, 1.0f, 1e-4f);

    // 1000 more pixels would add 10 to the 1.0 already there, so the limit of 5 applies.
    r.DragTo({1400, 450});
    EXPECT_FLOAT_EQ(r.Sideways(), 5.0f);
    r.DragTo({1500, 450});
    EXPECT_FLOAT_EQ(r.Sideways(), 5.0f);
    // 200 pixels back take 2 off the clamped 5, giving 3. Had the excess beyond the limit been
    // stored, the offset would still be 5.
    r.DragTo({1300, 450});
    EXPECT_NEAR(r.Sideways(), 3.0f, 1e-5f) << "only new movement counts";
    r.DragTo({-2000, 450});
    EXPECT_FLOAT_EQ(r.Sideways(), -5.0f);
}

TEST(SplinePlayerControllerTest, ANewPressMeasuresFromItselfAndKeepsTheOffset) {
    SplineRunner r;
    r.Press({100, 100});
    r.DragTo({250, 100});
    r.Release({250, 100});
    EXPECT_EQ(FieldOf<glm::vec2>(*r.controller, "lastMousePosition"), glm::vec2(250, 100));
    EXPECT_NEAR(r.Sideways(), 1.5f, 1e-5f);
    r.engine.RunFrames(10);
    // The pointer jumps 650 pixels from the release point. Measured from there, the press would
    // push the offset to its limit instead of leaving 1.5.
    r.Press({900, 700});  // far from where the last drag ended
    EXPECT_NEAR(r.Sideways(), 1.5f, 1e-5f);
    // 50 pixels left of the new press take 0.5 off.
    r.DragTo({850, 700});
    EXPECT_NEAR(r.Sideways(), 1.0f, 1e-5f);
}

TEST(SplinePlayerControllerTest, AuthoredCheckWantsASplineFollower) {
    Engine engine;
    SceneObject& body = engine.scene.CreateObject("Runner");
    // No follower is attached, and ElementsAre requires this to be the one error reported.
    auto& controller = body.AttachComponent<SplinePlayerController>();
    AuthoredCheck check;
    controller.CheckAuthored(check);
    EXPECT_THAT(check.errors(),
                ::testing::ElementsAre("needs a SplineFollower on its object to steer"));
}

}  // namespace
}  // namespace stackyard
