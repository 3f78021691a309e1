/*
 * Follows the answer of Camera::Primary through a scene's changes: no camera, an untagged one, a
 * tagged one that is activated, disabled and enabled, and then the loss of both. The question is
 * repeated after each change, so an answer kept from the previous call would fail the next
 * expectation.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// Camera::Primary keeps its answer between calls; every way the answer can change
// must still show at once.
TEST(CameraMain, FollowsCamerasComingAndGoing) {
    Engine engine;
    EXPECT_EQ(Camera::Primary(engine.scene), nullptr);
    SceneObject& side = engine.scene.CreateObject("Side");
    Camera& sideCamera = side.AttachComponent<Camera>();
    EXPECT_EQ(Camera::Primary(engine.scene), &sideCamera) << "any camera, without a MainCamera";

    SceneObject& main = engine.scene.CreateObject("Front");
    main.tag = "MainCamera";
    main.SetActiveFlag(false);
    Camera& mainCamera = main.AttachComponent<Camera>();
    // Asked while the tagged object is still inactive, so the untagged camera's answer is the kept
    // one when the activation below has to replace it.
    EXPECT_EQ(Camera::Primary(engine.scene), &sideCamera);
    main.SetActiveFlag(true);
    EXPECT_EQ(Camera::Primary(engine.scene), &mainCamera) << "activated later, tagged: it wins";

    mainCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Primary(engine.scene), &sideCamera);
    mainCamera.SetEnabled(true);
    EXPECT_EQ(Camera::Primary(engine.scene), &mainCamera);

    engine.scene.Destroy(main);
    // A frame runs between Destroy and the question, so what is answered before that frame is left
    // open.
    engine.RunFrame();
    EXPECT_EQ(Camera::Primary(engine.scene), &sideCamera);
    engine.scene.Destroy(side);
    engine.RunFrame();
    EXPECT_EQ(Camera::Primary(engine.scene), nullptr);
}

TEST(CameraMain, EachEngineSeesItsOwnCamera) {
    Engine first;
    Camera& camera = first.scene.CreateObject("Eye").AttachComponent<Camera>();
    EXPECT_EQ(Camera::Primary(first.scene), &camera);
    // The second engine has no camera and must answer null although the first has just answered
    // with one; the first is then asked again to show that its answer survived.
    Engine second;
    EXPECT_EQ(Camera::Primary(second.scene), nullptr);
    EXPECT_EQ(Camera::Primary(first.scene), &camera);
}

}  // namespace
}  // namespace stackyard
