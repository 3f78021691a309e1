#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
    // z 90 turns +x to +y; x 90 then turns +y to +z; y 90 then turns +z to +x.
    const glm::quat q = QuatFromEuler({90, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(EulerFromQuat(QuatFromEuler({10, 200, 30})), {10, 200, 30});
    ExpectNear(EulerFromQuat(QuatFromEuler({0, -90, 0})), {0, 270, 0});
}

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    Engine engine;
    SceneObject& parent = engine.scene.CreateObject("parent");
    parent.transform.SetLocalPosition({10, 0, 0});
    parent.transform.SetLocalEuler({0, 90, 0});
    parent.transform.SetLocalScale({2, 2, 2});
    SceneObject& child = parent.AddChild("child");
    child.transform.SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform.position(), {12, 0, 0});  // forward of the parent is +x
    ExpectNear(child.transform.forward(), {1, 0, 0});
    child.transform.SetPosition({10, 4, 0});
    ExpectNear(child.transform.localPosition(), {0, 2, 0});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
    Engine engine;
    SceneObject& a = engine.scene.CreateObject("a");
    a.transform.SetLocalPosition({5, 0, 0});
    a.transform.SetLocalEuler({0, 45, 0});
    SceneObject& b = engine.scene.CreateObject("b");
    b.transform.SetLocalPosition({1, 1, 1});
    b.SetParent(&a);
    ExpectNear(b.transform.position(), {1, 1, 1});
    ExpectNear(b.transform.worldEuler(), {0, 0, 0});
    EXPECT_EQ(a.GetChild(0), &b);
    EXPECT_EQ(engine.scene.roots().size(), 1u);

    b.SetParent(nullptr, false);
    EXPECT_EQ(engine.scene.roots().size(), 2u);
    EXPECT_NE(b.transform.position().x, 1.0f);

    // Deactivating the new parent now reaches the child.
    b.SetParent(&a);
    a.SetActiveFlag(false);
    EXPECT_FALSE(b.activeInTree());
    a.SetParent(&b);  // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    Engine engine;
    SceneObject& eye = engine.scene.CreateObject("eye");
    eye.transform.SetPosition({1, 0, 1});
    eye.transform.LookAt({1, 0, -4});
    ExpectNear(eye.transform.forward(), {0, 0, -1});
    ExpectNear(eye.transform.up(), {0, 1, 0});
    eye.transform.LookAt({4, 4, 1});
    ExpectNear(eye.transform.forward(), glm::normalize(glm::vec3(3, 4, 0)));
}

}  // namespace
}  // namespace stackyard
