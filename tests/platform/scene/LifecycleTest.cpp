#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Template.h"
#include "tests/platform/scene/Probe.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using testing::Probe;

class LifecycleTest : public ::testing::Test {
protected:
    Probe& AddProbe(GameObject& object, std::string label) {
        auto& probe = object.AddComponent<Probe>();
        probe.label = std::move(label);
        probe.journal = &journal;
        return probe;
    }
    // Probes in templates get their journal after copying (it is not a described field).
    void Wire(GameObject& root) {
        for (Probe* probe : root.GetComponentsInChildren<Probe>(true)) {
            probe->journal = &journal;
        }
    }

    Engine engine;
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, CallsArriveInOrderAcrossFramesActivationAndDestruction) {
    GameObject& object = engine.scene.CreateObject("a");
    object.SetActive(false);
    AddProbe(object, "a");
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a:Create", "a:Activate"));

    journal.clear();
    engine.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("a:FirstFrame", "a:Frame", "a:Frame"));

    journal.clear();
    object.SetActive(false);
    engine.RunFrame();  // no frame calls while inactive
    object.SetActive(true);
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a:Deactivate", "a:Activate", "a:Frame"));

    journal.clear();
    engine.scene.Destroy(object);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a:Frame", "a:Deactivate", "a:Destroy"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActiveInHierarchy) {
    GameObject& parent = engine.scene.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = parent.AddChild("child");
    AddProbe(child, "child");
    engine.RunFrame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("child:Create", "child:Activate"));
    engine.RunFrame();
    EXPECT_THAT(journal,
                ElementsAre("child:Create", "child:Activate", "child:FirstFrame", "child:Frame"));
}

TEST_F(LifecycleTest, FrameCallsFollowCreationOrderNotHierarchyOrder) {
    GameObject& first = engine.scene.CreateObject("first");
    first.SetActive(false);
    AddProbe(first, "first");
    GameObject& second = engine.scene.CreateObject("second");
    AddProbe(second, "second");
    first.SetActive(true);  // created after "second"
    journal.clear();
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("second:FirstFrame", "first:FirstFrame", "second:Frame",
                                     "first:Frame"));
}

// A component that spawns another object in its first frame: the spawned one
// starts in the same frame, after it, and before any per-frame call.
class Spawner : public Component {
    STACKYARD_COMPONENT(Spawner)
public:
    std::vector<std::string>* journal = nullptr;
    void OnFirstFrame() override {
        journal->push_back("spawner:FirstFrame");
        GameObject& spawned = scene().CreateObject("spawned");
        spawned.SetActive(false);
        auto& probe = spawned.AddComponent<Probe>();
        probe.label = "spawned";
        probe.journal = journal;
        spawned.SetActive(true);
    }
};

TEST_F(LifecycleTest, ObjectsSpawnedDuringFirstFramesStartInTheSameFrame) {
    engine.scene.CreateObject("spawner").AddComponent<Spawner>().journal = &journal;
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("spawner:FirstFrame", "spawned:Create", "spawned:Activate",
                                     "spawned:FirstFrame", "spawned:Frame"));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsFrameCallsOnly) {
    GameObject& object = engine.scene.CreateObject("a");
    Probe& a = AddProbe(object, "a");
    AddProbe(object, "b");
    engine.RunFrame();
    journal.clear();
    a.SetEnabled(false);
    engine.RunFrame();
    a.SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("a:Deactivate", "b:Frame", "a:Activate"));
}

TEST_F(LifecycleTest, InstantiatedTemplateRunsCreationAtOnceAndInactiveTemplateWhenActivated) {
    Template active("active");
    active.root().AddComponent<Probe>().label = "root";
    active.root().AddChild("child").AddComponent<Probe>().label = "child";
    GameObject& copy = engine.scene.Instantiate(active.root());
    Wire(copy);  // journal was not copied, so the calls went nowhere; check the state instead
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_TRUE(copy.GetChild(0)->GetComponent<Probe>()->isActiveAndEnabled());

    Template dormant("dormant");
    dormant.root().SetActive(false);
    dormant.root().AddComponent<Probe>().label = "dormant";
    GameObject& sleeper = engine.scene.Instantiate(dormant.root());
    Wire(sleeper);
    EXPECT_FALSE(sleeper.activeSelf());
    EXPECT_TRUE(journal.empty());
    sleeper.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("dormant:Create", "dormant:Activate"));

    // The template itself is never called or updated.
    engine.RunFrame();
    EXPECT_FALSE(active.root().GetComponent<Probe>()->isActiveAndEnabled());
}

TEST_F(LifecycleTest, UnloadKeepsOnlyObjectsMarkedToSurvive) {
    GameObject& kept = engine.scene.CreateObject("kept");
    engine.scene.KeepAcrossScenes(kept);
    engine.scene.CreateObject("gone");
    engine.scene.Unload();
    engine.RunFrame();
    ASSERT_EQ(engine.scene.roots().size(), 1u);
    EXPECT_EQ(engine.scene.roots()[0]->name, "kept");
}

}  // namespace
}  // namespace stackyard
