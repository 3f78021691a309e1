/*
 * Checks when component routines resume, in what order, and what ends them. Worker's routines
 * write to its steps log, so a test starts one, runs frames on the engine and compares the log.
 * Starting a routine runs it up to its first wait inside the call, before any frame, which is why
 * "frame 0" can be logged. The handle and the engine's running count then show whether a routine
 * is still alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;

// Routines as the game writes them: members of a component, noting each step.
class Worker : public Component {
    STACKYARD_COMPONENT(Worker)
public:
    std::vector<std::string> steps;

    Routine Seconds(double wait) {
        steps.push_back("begin");
        co_await WaitSeconds{wait};
        // The frame number is read after the wait, so the entry records the frame of resumption,
        // not the frame in which the wait began.
        steps.push_back("after " + std::to_string(engine().time.frameNumber));
    }
    Routine Frames(int count) {
        // The wait follows each entry, the last one included. With a count of 3 the last entry is
        // "frame 2", but the routine itself ends one frame later.
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame " + std::to_string(engine().time.frameNumber));
            co_await NextFrame{};
        }
    }
    Routine Physics() {
        co_await NextPhysicsStep{};
        steps.push_back("physics at " + std::to_string(engine().time.frameNumber));
    }
    Routine Tweened() {
        co_await engine().tweens.LocalScale(sceneObject(), glm::vec3(2.0f), 0.1f);
        steps.push_back("tween done " + std::to_string(engine().time.frameNumber));
    }
    // One tween after another, each awaited.
    Routine Chained(std::vector<float> durations) {
        // The list is a by-value parameter, so the coroutine keeps its own copy across the waits
        // and does not depend on the caller's vector.
        for (float duration : durations) {
            co_await engine().tweens.LocalScale(sceneObject(), glm::vec3(1.0f + duration),
                                                duration);
        }
        steps.push_back("chain done " + std::to_string(engine().time.frameNumber));
    }
    // The counter is held by reference across waits, so the caller's variable must outlive the
    // last resumption. The loop has no exit; stopping for the frame is up to the engine.
    Routine EndlessInstantTweens(int& ended) {
        for (;;) {
            co_await engine().tweens.LocalScale(sceneObject(), glm::vec3(1.0f), 0.0f);
            ++ended;
        }
    }
    Routine Outer() {
        steps.push_back("outer");
        co_await Seconds(0.05);  // runs on this component, waits for its end
        steps.push_back("outer resumed");
    }
    Routine StopsItself() {
        steps.push_back("stopping");
        // Stopping from inside does not cut off the code that is running. It carries on to the
        // next co_await and ends there, so the second entry is logged and the third is not.
        StopAllRoutines();
        steps.push_back("runs to the next wait");
        co_await NextFrame{};
        steps.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Worker& MakeWorker(const char* name = "worker") {
        return engine.scene.CreateObject(name).AttachComponent<Worker>();
    }
    Engine engine;  // fixed 1/60 s frames
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
    Worker& worker = MakeWorker();
    RoutineHandle handle = worker.StartRoutine(worker.Seconds(1.0));
    EXPECT_THAT(worker.steps, ElementsAre("begin"));
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineTest, EachWaitKindResumesAtItsMoment) {
    // 1/60 s frames: 0.05 s ends on frame 3; physics steps of 0.02 s first fall
    // in frame 2 (1/60 < 0.02 <= 2/60); a 0.1 s tween completes on frame 6.
    Worker& worker = MakeWorker();
    worker.StartRoutine(worker.Seconds(0.05));
    worker.StartRoutine(worker.Physics());
    worker.StartRoutine(worker.Tweened());
    // The log order is the order of resumption, not of starting: the physics wait was started
    // second but ends first, in frame 2.
    engine.RunFrames(8);
    EXPECT_THAT(worker.steps, ElementsAre("begin", "physics at 2", "after 3", "tween done 6"));
}

// A tween started by a routine resumed on another tween's end advances in the
// frame it is started in, like any other: a chain takes the sum of its parts.
TEST_F(RoutineTest, ChainedTweensTakeTheSumOfTheirDurations) {
    struct Case {
        std::vector<float> durations;
        const char* done;  // at 1/60 s frames
    };
    const Case cases[] = {
        {{0.1f}, "chain done 6"},
        {{0.1f, 0.1f}, "chain done 12"},
        {{0.05f, 0.05f, 0.1f}, "chain done 12"},
        {{0.0f, 0.1f}, "chain done 6"},
        {{0.0f, 0.0f, 0.0f}, "chain done 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        // A new engine for each case starts the frame count at zero again, so the frame numbers in
        // the table hold.
        Engine fresh;
        Worker& worker = fresh.scene.CreateObject("worker").AttachComponent<Worker>();
        worker.StartRoutine(worker.Chained(c.durations));
        // The longest chains take 3 + 3 + 6 or 6 + 6 = 12 frames. The two spare frames let a chain
        // that runs late log its wrong number instead of nothing. Tweens of zero length add no
        // frame of their own, so three of them end together in frame 1.
        fresh.RunFrames(14);
        EXPECT_THAT(worker.steps, ElementsAre(c.done));
    }
}

TEST_F(RoutineTest, AnEndlessChainOfInstantTweensStillLetsTheFrameEnd) {
    Worker& worker = MakeWorker();
    int ended = 0;
    worker.StartRoutine(worker.EndlessInstantTweens(ended));
    engine.RunFrame();
    const int first = ended;
    // More than one tween must end within a single frame, which shows that instant tweens chain
    // without waiting for the next frame, while RunFrame still returns.
    EXPECT_GT(first, 1);
    engine.RunFrame();
    EXPECT_GT(ended, first);  // the chain goes on in the next frame
}

TEST_F(RoutineTest, FrameWaitsResumeOncePerFrameInStartOrder) {
    Worker& a = MakeWorker("a");
    Worker& b = MakeWorker("b");
    b.StartRoutine(b.Frames(3));
    a.StartRoutine(a.Frames(3));
    // "frame 0" was logged by the starting calls above; the two frames run here add one entry
    // each.
    engine.RunFrames(2);
    EXPECT_THAT(a.steps, ElementsAre("frame 0", "frame 1", "frame 2"));
    EXPECT_THAT(b.steps, ElementsAre("frame 0", "frame 1", "frame 2"));
}

TEST_F(RoutineTest, AwaitingANestedRoutineResumesWhenItEnds) {
    Worker& worker = MakeWorker();
    worker.StartRoutine(worker.Outer());
    // The nested routine also runs to its first wait inside the starting call, so both entries are
    // there before any frame.
    EXPECT_THAT(worker.steps, ElementsAre("outer", "begin"));
    engine.RunFrames(3);
    // The 0.05 s wait ends on frame 3, and the outer routine goes on in that same frame, without a
    // further frame of delay.
    EXPECT_THAT(worker.steps, ElementsAre("outer", "begin", "after 3", "outer resumed"));
    EXPECT_EQ(engine.routines.runningCount(), 0u);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndAreFreed) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. They share one
        // signature, so each case takes what it needs and ignores the rest.
        void (*stop)(Engine&, Worker&, RoutineHandle&);
    };
    const Case cases[] = {
        {"StopRoutine", [](Engine&, Worker& w, RoutineHandle& h) { w.StopRoutine(h); }},
        {"StopAllRoutines", [](Engine&, Worker& w, RoutineHandle&) { w.StopAllRoutines(); }},
        {"deactivate",
         [](Engine&, Worker& w, RoutineHandle&) { w.sceneObject().SetActiveFlag(false); }},
        {"deactivate parent",
         [](Engine& e, Worker& w, RoutineHandle&) {
             SceneObject& parent = e.scene.CreateObject("parent");
             w.sceneObject().SetParent(&parent);
             parent.SetActiveFlag(false);
         }},
        {"destroy", [](Engine& e, Worker& w, RoutineHandle&) { e.scene.Destroy(w.sceneObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Worker& worker = local.scene.CreateObject("w").AttachComponent<Worker>();
        // A hundred frames is far more than the two run below, so the routine cannot have ended by
        // itself when the checks are made.
        RoutineHandle handle = worker.StartRoutine(worker.Frames(100));
        c.stop(local, worker, handle);
        local.RunFrames(2);  // a destroyed object's routines end with it
        // In the destroy case the worker no longer exists at this point, so the checks go through
        // the handle and the engine, never through the worker reference.
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(local.routines.runningCount(), 0u);
    }
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    Worker& worker = MakeWorker();
    RoutineHandle handle = worker.StartRoutine(worker.Frames(100));
    // Disabling a component is weaker than deactivating its object, which does end routines. The
    // two steps counted below are the one from the start and the one from the frame run here.
    worker.SetEnabled(false);
    engine.RunFrame();
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(worker.steps.size(), 2u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    Worker& worker = MakeWorker();
    worker.StartRoutine(worker.StopsItself());
    engine.RunFrames(2);
    EXPECT_THAT(worker.steps, ElementsAre("stopping", "runs to the next wait"));
    EXPECT_EQ(engine.routines.runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineRunningOnAnotherComponentEndsWhenItsOwnerDies) {
    // The routine belongs to `owner` but runs on `runner`, as a prop's pick-up
    // runs on the carrier; destroying the owner must not leave it dangling.
    Worker& owner = MakeWorker("owner");
    Worker& runner = MakeWorker("runner");
    runner.StartRoutine(owner.Frames(100));
    engine.scene.Destroy(owner.sceneObject());
    engine.RunFrames(2);
    EXPECT_EQ(engine.routines.runningCount(), 0u);

    // Stopping the runner's routines ends it too.
    Worker& other = MakeWorker("other");
    RoutineHandle handle = runner.StartRoutine(other.Frames(100));
    runner.StopAllRoutines();
    // No frame is run between the stop and this check: the handle must read as ended at once. The
    // single step is the one logged by the starting call.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(other.steps.size(), 1u);
}

TEST_F(RoutineTest, RoutineStartedOnAnInactiveObjectNeverRuns) {
    Worker& worker = MakeWorker();
    worker.sceneObject().SetActiveFlag(false);
    // Calling Frames only creates the routine; its body begins inside StartRoutine. On an inactive
    // object even the first step is skipped, so the log stays empty.
    RoutineHandle handle = worker.StartRoutine(worker.Frames(3));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(worker.steps.empty());
}

}  // namespace
}  // namespace stackyard
