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
    GameObject& parent = engine.scene.CreateObject("parent");
    GameObject& child = parent.AddChild("child");
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(child.AddComponent<Probe>());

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
    GameObject& parent = engine.scene.CreateObject("parent");
    GameObject& first = parent.AddChild("first");
    parent.AddChild("second");
    engine.scene.Destroy(first);
    engine.scene.Destroy(first);  // twice is once
    engine.RunFrame();
    ASSERT_EQ(parent.children().size(), 1u);
    EXPECT_EQ(parent.GetChild(0)->name, "second");
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = engine.scene.CreateObject("o");
    Probe& probe = object.AddComponent<Probe>();
    Ref<Probe> ref(probe);
    engine.scene.Destroy(probe);
    engine.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(object.activeInHierarchy());
}

// A destroy call that destroys something else: both go in the same frame.
class Chain : public Component {
    STACKYARD_COMPONENT(Chain)
public:
    Ref<GameObject> next;
    void OnDestroy() override {
        if (next) {
            scene().Destroy(*next);
        }
    }
};

TEST_F(DestroyTest, DestructionStartedDuringDestructionFinishesInTheSameFrame) {
    GameObject& a = engine.scene.CreateObject("a");
    GameObject& b = engine.scene.CreateObject("b");
    a.AddComponent<Chain>().next = b;
    Ref<GameObject> bRef(b);
    engine.scene.Destroy(a);
    engine.RunFrame();
    EXPECT_FALSE(bRef);
}

}  // namespace
}  // namespace stackyard
