#include <functional>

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
    Probe& AddProbe(SceneObject& object, std::string label) {
        auto& probe = object.AttachComponent<Probe>();
        probe.label = std::move(label);
        probe.journal = &journal;
        return probe;
    }
    // Probes in templates get their journal after copying (it is not a described field).
    void Wire(SceneObject& root) {
        for (Probe* probe : root.FindAllInTree<Probe>(true)) {
            probe->journal = &journal;
        }
    }

    Engine engine;
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, CallsArriveInOrderAcrossFramesActivationAndDestruction) {
    SceneObject& object = engine.scene.CreateObject("a");
    object.SetActiveFlag(false);
    AddProbe(object, "a");
    EXPECT_TRUE(journal.empty());
    object.SetActiveFlag(true);
    EXPECT_THAT(journal, ElementsAre("a:Create", "a:Activate"));

    journal.clear();
    engine.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("a:FirstFrame", "a:Frame", "a:Frame"));

    journal.clear();
    object.SetActiveFlag(false);
    engine.RunFrame();  // no frame calls while inactive
    object.SetActiveFlag(true);
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a:Deactivate", "a:Activate", "a:Frame"));

    journal.clear();
    engine.scene.Destroy(object);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a:Frame", "a:Deactivate", "a:Destroy"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActiveInHierarchy) {
    SceneObject& parent = engine.scene.CreateObject("parent");
    parent.SetActiveFlag(false);
    SceneObject& child = parent.AddChild("child");
    AddProbe(child, "child");
    engine.RunFrame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInTree());

    parent.SetActiveFlag(true);
    EXPECT_THAT(journal, ElementsAre("child:Create", "child:Activate"));
    engine.RunFrame();
    EXPECT_THAT(journal,
                ElementsAre("child:Create", "child:Activate", "child:FirstFrame", "child:Frame"));
}

TEST_F(LifecycleTest, FrameCallsFollowCreationOrderNotHierarchyOrder) {
    SceneObject& first = engine.scene.CreateObject("first");
    first.SetActiveFlag(false);
    AddProbe(first, "first");
    SceneObject& second = engine.scene.CreateObject("second");
    AddProbe(second, "second");
    first.SetActiveFlag(true);  // created after "second"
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
        SceneObject& spawned = scene().CreateObject("spawned");
        spawned.SetActiveFlag(false);
        auto& probe = spawned.AttachComponent<Probe>();
        probe.label = "spawned";
        probe.journal = journal;
        spawned.SetActiveFlag(true);
    }
};

TEST_F(LifecycleTest, ObjectsSpawnedDuringFirstFramesStartInTheSameFrame) {
    engine.scene.CreateObject("spawner").AttachComponent<Spawner>().journal = &journal;
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("spawner:FirstFrame", "spawned:Create", "spawned:Activate",
                                     "spawned:FirstFrame", "spawned:Frame"));
}

// Runs a given action in its first frame or in its frame calls.
class Switcher : public Component {
    STACKYARD_COMPONENT(Switcher)
public:
    std::function<void()> onFirstFrame;
    std::function<void()> onFrame;
    void OnFirstFrame() override {
        if (onFirstFrame) {
            onFirstFrame();
        }
    }
    void OnFrame() override {
        if (onFrame) {
            onFrame();
        }
    }
};

// Probes a, b, then the switcher, then d and e, all created in that order.
// In the middle of a pass the switcher turns probes on and off: the pass goes
// on in creation order, calling each component that is on when its turn comes.
TEST_F(LifecycleTest, ComponentsSwitchedDuringAPassAreCalledOnlyWhenTheirTurnIsStillToCome) {
    SceneObject& object = engine.scene.CreateObject("o");
    Probe& a = AddProbe(object, "a");
    Probe& b = AddProbe(object, "b");
    auto& switcher = object.AttachComponent<Switcher>();
    Probe& d = AddProbe(object, "d");
    Probe& e = AddProbe(object, "e");
    b.SetEnabled(false);
    e.SetEnabled(false);
    switcher.onFirstFrame = [&] {
        d.SetEnabled(false);  // still to come: does not start
        b.SetEnabled(true);   // its turn has passed: starts next frame
        e.SetEnabled(true);   // still to come: starts now
    };
    journal.clear();
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a:FirstFrame", "d:Deactivate", "b:Activate", "e:Activate",
                                     "e:FirstFrame", "a:Frame", "e:Frame"));

    switcher.onFirstFrame = nullptr;
    switcher.onFrame = [&] {
        a.SetEnabled(false);  // already called in this pass
        d.SetEnabled(true);   // never started: waits for the next first-frame pass
        e.SetEnabled(false);  // still to come: not called
        e.SetEnabled(true);   // back on before its turn: called
        b.SetEnabled(false);
        b.SetEnabled(true);  // its turn has passed: not called again
    };
    journal.clear();
    engine.RunFrame();
    EXPECT_THAT(journal,
                ElementsAre("b:FirstFrame", "a:Frame", "b:Frame", "a:Deactivate", "d:Activate",
                            "e:Deactivate", "e:Activate", "b:Deactivate", "b:Activate", "e:Frame"));

    switcher.onFrame = nullptr;
    journal.clear();
    a.SetEnabled(true);
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("a:Activate", "d:FirstFrame", "a:Frame", "b:Frame", "d:Frame",
                                     "e:Frame"));
}

// Notes its first frame and frame calls, runs an action in its frame call and
// can take itself off the frame pass.
class Sleeper : public Component {
    STACKYARD_COMPONENT(Sleeper)
public:
    std::string label;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onFrame;
    void Sleep() { SetWantsFrameCalls(false); }
    void Wake() { SetWantsFrameCalls(true); }
    void OnFirstFrame() override { journal->push_back(label + ":FirstFrame"); }
    void OnFrame() override {
        journal->push_back(label + ":Frame");
        if (onFrame) {
            onFrame();
        }
    }
};

// Sleepers a to e, created in that order; c switches the others (and itself)
// off and on during the pass.
TEST_F(LifecycleTest, ComponentsLeavingAndRejoiningTheFramePassAreCalledAtTheirTurn) {
    SceneObject& object = engine.scene.CreateObject("o");
    std::vector<Sleeper*> s;
    for (const char* label : {"a", "b", "c", "d", "e"}) {
        auto& sleeper = object.AttachComponent<Sleeper>();
        sleeper.label = label;
        sleeper.journal = &journal;
        s.push_back(&sleeper);
    }
    Sleeper& a = *s[0];
    Sleeper& c = *s[2];
    Sleeper& d = *s[3];
    Sleeper& e = *s[4];
    engine.RunFrame();
    const auto frame = [&] {
        journal.clear();
        engine.RunFrame();
        return journal;
    };

    c.onFrame = [&] {
        a.Sleep();  // already called in this pass: off from the next frame
        d.Sleep();
        d.Wake();   // back before its turn: called
        e.Sleep();  // still to come: not called
    };
    EXPECT_THAT(frame(), ElementsAre("a:Frame", "b:Frame", "c:Frame", "d:Frame"));

    c.onFrame = [&] {
        a.Wake();   // its turn has passed: called from the next frame
        c.Sleep();  // the pass goes on after it
        e.Wake();   // still to come: called
    };
    EXPECT_THAT(frame(), ElementsAre("b:Frame", "c:Frame", "d:Frame", "e:Frame"));
    c.onFrame = nullptr;
    EXPECT_THAT(frame(), ElementsAre("a:Frame", "b:Frame", "d:Frame", "e:Frame"));

    // Asleep stays asleep through deactivation; waking rejoins in creation order.
    d.Sleep();
    d.SetEnabled(false);
    d.SetEnabled(true);
    EXPECT_THAT(frame(), ElementsAre("a:Frame", "b:Frame", "e:Frame"));
    c.Wake();
    d.Wake();
    EXPECT_THAT(frame(), ElementsAre("a:Frame", "b:Frame", "c:Frame", "d:Frame", "e:Frame"));

    // One asleep before its first frame still gets that, and no frame calls.
    auto& late = object.AttachComponent<Sleeper>();
    late.label = "late";
    late.journal = &journal;
    late.Sleep();
    EXPECT_THAT(frame(), ElementsAre("late:FirstFrame", "a:Frame", "b:Frame", "c:Frame", "d:Frame",
                                     "e:Frame"));
    late.Wake();
    EXPECT_THAT(frame(),
                ElementsAre("a:Frame", "b:Frame", "c:Frame", "d:Frame", "e:Frame", "late:Frame"));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsFrameCallsOnly) {
    SceneObject& object = engine.scene.CreateObject("a");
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
    active.root().AttachComponent<Probe>().label = "root";
    active.root().AddChild("child").AttachComponent<Probe>().label = "child";
    SceneObject& copy = engine.scene.Instantiate(active.root());
    Wire(copy);  // journal was not copied, so the calls went nowhere; check the state instead
    EXPECT_TRUE(copy.activeInTree());
    EXPECT_TRUE(copy.GetChild(0)->FindComponent<Probe>()->receivesCalls());

    Template dormant("dormant");
    dormant.root().SetActiveFlag(false);
    dormant.root().AttachComponent<Probe>().label = "dormant";
    SceneObject& sleeper = engine.scene.Instantiate(dormant.root());
    Wire(sleeper);
    EXPECT_FALSE(sleeper.activeFlag());
    EXPECT_TRUE(journal.empty());
    sleeper.SetActiveFlag(true);
    EXPECT_THAT(journal, ElementsAre("dormant:Create", "dormant:Activate"));

    // The template itself is never called or updated.
    engine.RunFrame();
    EXPECT_FALSE(active.root().FindComponent<Probe>()->receivesCalls());
}

TEST_F(LifecycleTest, UnloadKeepsOnlyObjectsMarkedToSurvive) {
    SceneObject& kept = engine.scene.CreateObject("kept");
    engine.scene.KeepAcrossScenes(kept);
    engine.scene.CreateObject("gone");
    engine.scene.Unload();
    engine.RunFrame();
    ASSERT_EQ(engine.scene.roots().size(), 1u);
    EXPECT_EQ(engine.scene.roots()[0]->name, "kept");
}

}  // namespace
}  // namespace stackyard
