/*
 * Checks how transforms combine down a parent chain and how a watch reports which of them moved.
 * The first tests compare against hand-worked numbers within a small tolerance. The Fresh helpers
 * then rebuild world values recursively from the local ones, for exact comparison with what a
 * transform returns after each change. The watch tests run changes in sequence and take the
 * changed list between them, so later steps depend on the hierarchy that earlier ones left.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/TransformWatch.h"

namespace stackyard {
namespace {

// Allows 1e-4 per component, since values that pass through sines and cosines seldom come out
// exact.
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
    // The angles are compared as plain numbers, so this also fixes the range they come back in:
    // -90 about y is read as 270, not as the equal turn -90.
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
    // A world position is turned back into a local one through the parent: {10, 4, 0} less the
    // parent's {10, 0, 0} is {0, 4, 0}, the turn about y leaves that alone, and the scale of 2
    // halves it to {0, 2, 0}.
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

    // With false the local values stay and the world placement changes. The first SetParent had
    // rewritten b's local position relative to a, to an x of about -3.54, and without a parent
    // that becomes its world x instead of 1.
    b.SetParent(nullptr, false);
    EXPECT_EQ(engine.scene.roots().size(), 2u);
    EXPECT_NE(b.transform.position().x, 1.0f);

    // Deactivating the new parent now reaches the child.
    b.SetParent(&a);
    a.SetActiveFlag(false);
    EXPECT_FALSE(b.activeInTree());
    a.SetParent(&b);  // a cycle is refused
    // b already hangs under a, so accepting a under b would have made each the ancestor of the
    // other. The refused call leaves a's null parent as it was.
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    Engine engine;
    SceneObject& eye = engine.scene.CreateObject("eye");
    eye.transform.SetPosition({1, 0, 1});
    eye.transform.LookAt({1, 0, -4});
    ExpectNear(eye.transform.forward(), {0, 0, -1});
    ExpectNear(eye.transform.up(), {0, 1, 0});
    // From {1, 0, 1} the target lies at an offset of {3, 4, 0}, which has length 5, so forward
    // should be {0.6, 0.8, 0}.
    eye.transform.LookAt({4, 4, 1});
    ExpectNear(eye.transform.forward(), glm::normalize(glm::vec3(3, 4, 0)));
}

}  // namespace
}  // namespace stackyard

namespace stackyard {
namespace {

// The world matrix worked out from scratch, the way the transform defines it.
glm::mat4 FreshWorld(const Transform& transform) {
    // Read right to left, a point is scaled, then rotated, then moved, and after that goes through
    // the parent's matrix. The results are compared exactly, and floating-point products depend on
    // grouping, so regrouping these factors could fail the test without any real error.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.localPosition()) *
                            glm::mat4_cast(transform.localRotation()) *
                            glm::scale(glm::mat4(1.0f), transform.localScale());
    const Transform* parent = transform.parent();
    return parent ? FreshWorld(*parent) * local : local;
}

// Normalizes after each parent product but returns a root's local rotation untouched. Exact
// comparison makes both details matter.
glm::quat FreshRotation(const Transform& transform) {
    const Transform* parent = transform.parent();
    return parent ? glm::normalize(FreshRotation(*parent) * transform.localRotation())
                  : transform.localRotation();
}

// Multiplies scales component by component up the chain and ignores rotation, so under a turned
// parent with uneven scale it need not match the scale contained in the world matrix.
glm::vec3 FreshScale(const Transform& transform) {
    const Transform* parent = transform.parent();
    return parent ? FreshScale(*parent) * transform.localScale() : transform.localScale();
}

// World placements are kept between reads; every change up the chain (a
// move, a reparent, a parent destroyed and another made in its place) must
// show in the next read, bit for bit as if worked out afresh.
TEST(TransformTest, KeptWorldPlacementsFollowEveryChangeUpTheChain) {
    Engine engine;
    SceneObject& root = engine.scene.CreateObject("root");
    SceneObject& middle = root.AddChild("middle");
    SceneObject& leaf = middle.AddChild("leaf");
    SceneObject& other = engine.scene.CreateObject("other");
    root.transform.SetLocalPosition({1.1f, 2.2f, 3.3f});
    middle.transform.SetLocalEuler({10, 20, 30});
    middle.transform.SetLocalScale({1.5f, 0.5f, 2.0f});
    leaf.transform.SetLocalPosition({0.3f, -0.7f, 1.9f});
    other.transform.SetLocalPosition({-5, 0, 0});

    // Compares with EXPECT_EQ rather than a tolerance, so a value left over from before a change
    // can't hide behind rounding. Both leaf and middle must have a parent whenever this runs,
    // because their parent pointers are dereferenced. The reads also matter to the next step: they
    // give the transforms current values that the following change must outdate.
    const auto expectFresh = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(leaf.transform.localToWorld(), FreshWorld(leaf.transform));
        EXPECT_EQ(leaf.transform.position(),
                  glm::vec3(FreshWorld(*leaf.transform.parent()) *
                            glm::vec4(leaf.transform.localPosition(), 1.0f)));
        EXPECT_EQ(leaf.transform.rotation(), FreshRotation(leaf.transform));
        EXPECT_EQ(leaf.transform.worldEuler(), EulerFromQuat(FreshRotation(leaf.transform)));
        EXPECT_EQ(leaf.transform.worldScale(), FreshScale(leaf.transform));
        EXPECT_EQ(leaf.transform.worldToLocal(), glm::inverse(FreshWorld(leaf.transform)));
        EXPECT_EQ(middle.transform.position(),
                  glm::vec3(FreshWorld(*middle.transform.parent()) *
                            glm::vec4(middle.transform.localPosition(), 1.0f)));
    };
    expectFresh("first read");
    expectFresh("second read");
    // Only some values read between changes: the others must still follow.
    root.transform.SetLocalPosition({2, 0, 0});
    // Reading just the scale here must not mark the matrix, position or rotation as up to date as
    // well. If it did, the root's move to {2, 0, 0} would be lost to the full check below.
    EXPECT_EQ(leaf.transform.worldScale(), FreshScale(leaf.transform));
    root.transform.SetLocalScale({2, 2, 2});
    expectFresh("the root grew with only the scale read since it moved");
    root.transform.SetLocalEuler({0, 45, 0});
    expectFresh("the root turned");
    middle.transform.SetLocalPosition({0, 1, 0});
    expectFresh("the middle moved");
    leaf.transform.SetLocalScale({3, 3, 3});
    expectFresh("the leaf grew");
    leaf.transform.SetLocalPosition({-1, 0.5f, 2});
    expectFresh("the leaf moved");
    leaf.transform.SetLocalEuler({5, 80, 0});
    expectFresh("the leaf turned");
    middle.SetParent(&other, false);
    expectFresh("the middle moved to another parent");
    other.transform.SetLocalPosition({7, 7, 7});
    expectFresh("the new parent moved");
    root.transform.SetLocalPosition({100, 0, 0});
    expectFresh("the old parent moved (no effect)");

    // A parent destroyed and a new one made (perhaps where the old one lay).
    for (int round = 0; round < 3; ++round) {
        SceneObject& holder = engine.scene.CreateObject("holder");
        holder.transform.SetLocalPosition({static_cast<float>(round), 2, 0});
        leaf.SetParent(&holder, false);
        expectFresh("a new holder");
        // The leaf has to leave the holder before the holder is destroyed, since children go with
        // their parent. RunFrame then carries out the destruction, so the next round's holder may
        // get the same address, and a kept value recognised by parent address alone could wrongly
        // pass as current.
        leaf.SetParent(&middle, false);
        engine.scene.Destroy(holder);
        engine.RunFrame();
        expectFresh("the holder gone");
    }
}

// Sorts by address so that comparisons don't depend on the order in which the watch lists
// transforms. Taking the list also empties it, so a second call without a change in between
// returns nothing.
std::vector<Transform*> Changed(TransformWatch& watch) {
    std::vector<Transform*> changed;
    watch.TakeChanged(changed);
    std::sort(changed.begin(), changed.end());
    return changed;
}

// The watch lists a watched transform after any change that moves it in the
// world, however many changes came before without a read in between, and
// never after a change that leaves it where it was.
TEST(TransformWatchTest, ListsWhatEveryChangeUpTheChainMoves) {
    Engine engine;
    SceneObject& root = engine.scene.CreateObject("root");
    SceneObject& middle = root.AddChild("middle");
    SceneObject& leaf = middle.AddChild("leaf");
    SceneObject& sibling = root.AddChild("sibling");
    SceneObject& other = engine.scene.CreateObject("other");
    TransformWatch watch;
    ASSERT_TRUE(watch.Watch(leaf.transform));
    ASSERT_TRUE(watch.Watch(other.transform));
    const std::vector<Transform*> both = Changed(watch);  // newly watched: listed
    EXPECT_EQ(both.size(), 2u);
    EXPECT_TRUE(Changed(watch).empty());

    const std::vector<Transform*> justLeaf{&leaf.transform};
    const std::vector<Transform*> justOther{&other.transform};
    const std::vector<Transform*> none;
    struct Case {
        const char* change;
        std::function<void()> make;
        // A reference to one of the vectors above, which must outlive the table. Its address is
        // used too: the loop recognises the case for both transforms by comparing it with that of
        // `both`.
        const std::vector<Transform*>& listed;
    };
    // The order of the cases matters, as each change stays in place for the next. Once the middle
    // hangs under `other`, moving `other` lists the leaf as well, while moving the old root lists
    // nothing; once the leaf has left the middle, `other` is listed alone.
    const Case cases[] = {
        {"the root moved",
         [&] {
             root.transform.SetLocalPosition({1, 0, 0});
         },
         justLeaf},
        {"the root moved twice, nothing read",
         [&] {
             root.transform.SetLocalPosition({2, 0, 0});
             root.transform.SetLocalEuler({0, 30, 0});
         },
         justLeaf},
        {"the middle and the root changed, the middle read in between",
         [&] {
             middle.transform.SetLocalScale({2, 2, 2});
             (void)middle.transform.position();
             // The read above brings the middle up to date but not the leaf, which is still
             // outdated by the middle's scaling. The root's change must still get past the middle
             // and list the leaf.
             root.transform.SetLocalScale({3, 1, 1});
         },
         justLeaf},
        {"a sibling moved",
         [&] {
             sibling.transform.SetLocalPosition({4, 0, 0});
         },
         none},
        {"the leaf turned",
         [&] {
             leaf.transform.SetLocalEuler({0, 0, 90});
         },
         justLeaf},
        {"the middle went under another object", [&] { middle.SetParent(&other, false); },
         justLeaf},
        {"the new parent moved",
         [&] {
             other.transform.SetLocalPosition({0, 5, 0});
         },
         both},
        {"the old parent moved",
         [&] {
             root.transform.SetLocalPosition({9, 9, 9});
         },
         none},
        {"the leaf went to the root of the scene", [&] { leaf.SetParent(nullptr, false); },
         justLeaf},
        {"its old parent moved",
         [&] {
             other.transform.SetLocalPosition({1, 5, 0});
         },
         justOther},
    };
    std::vector<Transform*> expectBoth{&leaf.transform, &other.transform};
    std::sort(expectBoth.begin(), expectBoth.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        // Uses the pair built by hand for `both`, since that vector came from the watch itself and
        // would otherwise be checked against its own output.
        std::vector<Transform*> expected = &c.listed == &both ? expectBoth : c.listed;
        EXPECT_EQ(Changed(watch), expected);
    }
}

TEST(TransformWatchTest, WatchesAreCountedAndADestroyedTransformLeavesTheList) {
    Engine engine;
    SceneObject& holder = engine.scene.CreateObject("holder");
    SceneObject& child = holder.AddChild("child");
    TransformWatch watch;
    TransformWatch another;
    ASSERT_TRUE(watch.Watch(child.transform));
    ASSERT_TRUE(watch.Watch(child.transform));  // two colliders on one object, say
    // A transform belongs to one watch at a time, so a second watch is refused until the first has
    // let go of it completely.
    EXPECT_FALSE(another.Watch(child.transform));
    std::vector<Transform*> changed;
    watch.TakeChanged(changed);

    // Two Watch calls need two Unwatch calls: this one lowers the count from 2 to 1, so the
    // holder's move below still lists the child.
    watch.Unwatch(child.transform);
    holder.transform.SetLocalPosition({1, 0, 0});
    // The vector still holds the child from the earlier take, so the exact match below also shows
    // that TakeChanged replaces its contents instead of appending.
    watch.TakeChanged(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{&child.transform});  // still watched once
    watch.Unwatch(child.transform);
    holder.transform.SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(watch.empty());
    EXPECT_TRUE(another.Watch(child.transform));
    another.Unwatch(child.transform);

    // Listed, then destroyed before the list is taken.
    ASSERT_TRUE(watch.Watch(child.transform));
    SceneObject& stays = engine.scene.CreateObject("stays");
    ASSERT_TRUE(watch.Watch(stays.transform));
    // Destroying the holder takes the child with it. The child is on the list by then, as newly
    // watched, and must drop off so that the caller never receives a pointer to a destroyed
    // transform.
    engine.scene.Destroy(holder);
    engine.RunFrame();
    watch.TakeChanged(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{&stays.transform});
    watch.Unwatch(stays.transform);
}

}  // namespace
}  // namespace stackyard
