/*
 * Checks that Destroy only marks its target and that removal comes at the end of the frame. Each
 * test therefore calls Destroy, runs one frame and then looks at what is left. Ref is the witness,
 * since it reads as none once its target is gone, whereas a plain reference to a destroyed object
 * must not be used after the frame.
 */
#include <gtest/gtest.h>

#include "platform/routines/Routine.h"
#include "tests/platform/scene/Probe.h"

namespace stackyard {
namespace {

using testing::Probe;

class DestroyTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(DestroyTest, ObjectLivesUntilTheEndOfTheFrameThenEveryReferenceReadsNone) {
    SceneObject& parent = engine.scene.CreateObject("parent");
    SceneObject& child = parent.AddChild("child");
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Probe> probeRef(child.AttachComponent<Probe>());

    // Destroying the parent takes the child and the child's probe with it, though neither is named
    // in the call.
    engine.scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there during the frame";
    EXPECT_TRUE(parent.destroyPending());
    engine.RunFrame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_TRUE(engine.scene.roots().empty());
    EXPECT_EQ(engine.scene.componentCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAChildDetachesItFromItsParent) {
    SceneObject& parent = engine.scene.CreateObject("parent");
    SceneObject& first = parent.AddChild("first");
    parent.AddChild("second");
    engine.scene.Destroy(first);
    engine.scene.Destroy(first);  // twice is once
    engine.RunFrame();
    ASSERT_EQ(parent.children().size(), 1u);
    EXPECT_EQ(parent.GetChild(0)->name, "second");
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    SceneObject& object = engine.scene.CreateObject("o");
    Probe& probe = object.AttachComponent<Probe>();
    Ref<Probe> ref(probe);
    // Given a component instead of an object, Destroy removes just that component; the object
    // stays in the scene and active.
    engine.scene.Destroy(probe);
    engine.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.FindComponent<Probe>(), nullptr);
    EXPECT_TRUE(object.activeInTree());
}

// A destroy call that destroys something else: both go in the same frame.
class Chain : public Component {
    STACKYARD_COMPONENT(Chain)
public:
    Ref<SceneObject> next;
    void OnDispose() override {
        // The Ref is tested first because next may be unset or its object may already be gone.
        if (next) {
            scene().Destroy(*next);
        }
    }
};

TEST_F(DestroyTest, DestructionStartedDuringDestructionFinishesInTheSameFrame) {
    SceneObject& a = engine.scene.CreateObject("a");
    SceneObject& b = engine.scene.CreateObject("b");
    a.AttachComponent<Chain>().next = b;
    Ref<SceneObject> bRef(b);
    engine.scene.Destroy(a);
    // A single frame must be enough: disposing of a calls Destroy on b while the removal is
    // already under way.
    engine.RunFrame();
    EXPECT_FALSE(bRef);
}

}  // namespace
}  // namespace stackyard
