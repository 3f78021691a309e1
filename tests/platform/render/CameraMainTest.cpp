/*
 * Checks which camera Camera::Main gives for a scene as cameras are added, tagged, switched off
 * and destroyed. An active, enabled camera tagged MainCamera wins over an untagged one, which
 * serves when no tagged one is usable, and null is the answer when none is left.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// Camera::Main keeps its answer between calls; every way the answer can change
// must still show at once.
TEST(CameraMain, FollowsCamerasComingAndGoing) {
    Engine engine;
    EXPECT_EQ(Camera::Main(engine.scene), nullptr);
    GameObject& side = engine.scene.CreateObject("Side");
    Camera& sideCamera = side.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine.scene), &sideCamera) << "any camera, without a MainCamera";

    GameObject& main = engine.scene.CreateObject("Main");
    main.tag = "MainCamera";
    main.SetActive(false);
    Camera& mainCamera = main.AddComponent<Camera>();
    // The tagged camera exists but its object is inactive, so it must not win yet.
    EXPECT_EQ(Camera::Main(engine.scene), &sideCamera);
    main.SetActive(true);
    EXPECT_EQ(Camera::Main(engine.scene), &mainCamera) << "activated later, tagged: it wins";

    mainCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine.scene), &sideCamera);
    mainCamera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine.scene), &mainCamera);

    engine.scene.Destroy(main);
    // The answer is asked for only after a frame has run, so the test demands nothing between
    // Destroy and that frame.
    engine.RunFrame();
    EXPECT_EQ(Camera::Main(engine.scene), &sideCamera);
    engine.scene.Destroy(side);
    engine.RunFrame();
    EXPECT_EQ(Camera::Main(engine.scene), nullptr);
}

TEST(CameraMain, EachEngineSeesItsOwnCamera) {
    Engine first;
    Camera& camera = first.scene.CreateObject("Eye").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(first.scene), &camera);
    // Asking a second, empty scene between two questions to the first shows that a kept answer
    // does not leak from one scene to another.
    Engine second;
    EXPECT_EQ(Camera::Main(second.scene), nullptr);
    EXPECT_EQ(Camera::Main(first.scene), &camera);
}

}  // namespace
}  // namespace stackyard
