#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/routines/Routine.h"

namespace stackyard {

class RoutineRunner;
struct Time;

// Owns every running routine. Waits on time resume in the frame's routine phase,
// in the order the routines were started; physics waits after each physics step;
// tween and routine-end waits as soon as the awaited thing ends.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once, inside this call. A routine started
    // on an inactive component never runs.
    RoutineHandle Start(RoutineRunner& runner, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(const RoutineRunner& runner);
    // Frees every routine at once (teardown).
    void Clear();

    // Resumes time and frame waits that have ended.
    void ResumeFrameWaits();
    // Called after each physics step.
    void ResumePhysicsWaits();
    // A tween or routine that a routine waits on has ended.
    void Signal(const std::weak_ptr<RoutineToken>& waiter);

    size_t runningCount() const { return running_; }

    // Used by the awaiters.
    void Arm(RoutinePromise& promise, WaitKind kind, double seconds);
    bool WaitForEnd(RoutinePromise& waiter, const RoutineHandle& routine);

private:
    using Handle = Routine::Handle;

    void Resume(RoutinePromise& promise);
    void Kill(RoutinePromise& promise);
    void Drain();
    void Compact();
    bool Due(const RoutinePromise& promise) const;

    const Time& time_;
    std::vector<RoutinePromise*> list_;  // start order; nullptr where a routine ended
    std::deque<std::weak_ptr<RoutineToken>> ready_;
    uint64_t nextOrder_ = 0;
    uint64_t physicsSteps_ = 0;
    size_t running_ = 0;
    size_t holes_ = 0;
    int depth_ = 0;
    bool draining_ = false;
};

}  // namespace stackyard
