/*
 * Builds small scenes and checks what would be drawn from them: which meshes and lines are
 * collected, with what world placement, and which camera counts as the main one. No frame is run
 * anywhere here, so each query reflects the object state set just before it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/render/Camera.h"
#include "platform/render/MorphRenderer.h"
#include "platform/render/PolylineRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

TEST(RenderListTest, ListsWhatIsShownWithItsWorldPlacementColourAndShape) {
    Engine engine;
    SceneObject& player = engine.scene.CreateObject("player");
    player.transform.SetPosition({1, 0, 2});
    // As a child at local (0, 1, 0) under a player at (1, 0, 2), the tank must be listed at world
    // (1, 1, 2), read below from the fourth column of its matrix.
    SceneObject& tank = engine.scene.CreateObject("tank", &player);
    tank.transform.SetLocalPosition({0, 1, 0});
    auto& fill = tank.AttachComponent<MorphRenderer>();
    fill.material()->color = {0, 1, 0, 1};
    fill.SetBlendShapeWeight(0, 40.0f);
    // Two ways of not being drawn: a renderer with visible off, and a renderer on an inactive
    // object. Neither may add to the single mesh expected.
    engine.scene.CreateObject("hidden").AttachComponent<ShapeRenderer>().visible = false;
    SceneObject& off = engine.scene.CreateObject("off");
    off.AttachComponent<ShapeRenderer>();
    off.SetActiveFlag(false);

    SceneObject& aim = engine.scene.CreateObject("aim");
    aim.transform.SetPosition({0, 5, 0});
    auto& line = aim.AttachComponent<PolylineRenderer>();
    // With this off, points are relative to the object, so (0, 0, 3) under (0, 5, 0) comes out as
    // (0, 5, 3).
    line.inWorldSpace = false;
    line.points = {{0, 0, 0}, {0, 0, 3}};

    const RenderList list = RenderList::Collect(engine.scene);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].mesh, PrimitiveMesh::Cylinder);
    EXPECT_EQ(glm::vec3(list.meshes[0].world[3]), glm::vec3(1, 1, 2));
    EXPECT_EQ(list.meshes[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list.meshes[0].morphWeights, std::vector<float>{40.0f});
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].points, (std::vector<glm::vec3>{{0, 5, 0}, {0, 5, 3}}));
    EXPECT_EQ(list.camera, nullptr);
}

TEST(CameraTest, TheMainCameraIsTheTaggedOneAndSeesAlongItsForward) {
    Engine engine;
    auto& spare = engine.scene.CreateObject("spare").AttachComponent<Camera>();
    SceneObject& object = engine.scene.CreateObject("main");
    object.tag = "MainCamera";
    auto& main = object.AttachComponent<Camera>();
    EXPECT_EQ(Camera::Primary(engine.scene), &main);
    object.SetActiveFlag(false);
    // An inactive tagged camera is passed over and the untagged one takes its place; once that is
    // disabled too, the result is null.
    EXPECT_EQ(Camera::Primary(engine.scene), &spare);
    spare.SetEnabled(false);
    EXPECT_EQ(Camera::Primary(engine.scene), nullptr);

    object.SetActiveFlag(true);
    object.transform.SetWorldEuler({0, 90, 0});  // looking along +x
    const glm::vec2 screen{1080, 1920};
    const glm::vec3 ahead = main.WorldToScreenPoint({10, 0, 0}, screen);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(ahead, glm::vec3(540, 960, 10), 1e-3f)));
    // With the camera facing +x, world -z is on its right.
    EXPECT_GT(main.WorldToScreenPoint({10, 0, -1}, screen).x, 540.0f);
    // A point behind the camera gets a negative z, so callers must look at its sign before using x
    // and y.
    EXPECT_LT(main.WorldToScreenPoint({-10, 0, 0}, screen).z, 0.0f);
}

TEST(RendererCheckTest, UnknownMeshNamesAreReported) {
    ShapeRenderer mesh;
    mesh.mesh = "Cone";
    AuthoredCheck check;
    mesh.CheckAuthored(check);
    EXPECT_EQ(check.errors(),
              std::vector<std::string>{
                  "mesh: unknown primitive \"Cone\" (expected Cube, Sphere, Cylinder, Capsule, "
                  "Plane or Quad)"});
    // The bad name is reported, yet the renderer still resolves to a usable shape, Cube.
    EXPECT_EQ(mesh.meshKind(), PrimitiveMesh::Cube);
}

}  // namespace
}  // namespace stackyard
