/*
 * Runs routines step by step, keeping each one in a list from its start until its frame is freed.
 * A wait only records what it waits for; the frame and physics passes resume those that are due,
 * while waits on another routine or a signal go through the ready queue. A depth count tells
 * whether a step is under way: until it is back to zero the queue is not drained and the list is
 * not compacted. Freeing a routine clears its shared token, so handles and queued waiters find
 * nothing instead of a dead frame.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace stackyard {

namespace {
// Frame times add up in doubles; a wait of 0.05 s at 1/60 s frames must end on
// the third frame, not the fourth.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// A routine stopped during its own step reads as finished at once, though its frame lives until
// that step suspends.
bool RoutineHandle::IsRunning() const {
    auto token = token_.lock();
    return token && token->promise && !token->promise->stopped;
}

void RoutinePromise::Awaiter::await_suspend(std::coroutine_handle<>) const {
    promise->scheduler->Arm(*promise, kind, seconds);
}

RoutinePromise::SignalAwaiter RoutinePromise::await_transform(const RoutineHandle& routine) {
    // With nothing left to wait for the awaiter is ready, and the caller goes on without
    // suspending.
    return {!scheduler->WaitForEnd(*this, routine)};
}

RoutinePromise::SignalAwaiter RoutinePromise::await_transform(Routine&& routine) {
    if (!runner) {
        return {true};
    }
    // The inner routine runs to its first wait inside the caller's step; if it ends there, the
    // caller does not suspend.
    RoutineHandle inner = scheduler->Start(*runner, std::move(routine));
    return {!scheduler->WaitForEnd(*this, inner)};
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(RoutineRunner& runner, Routine routine) {
    Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    // The coroutine starts suspended, so a refused routine is destroyed before its first line has
    // run.
    if (!runner.RunsRoutines()) {
        handle.destroy();
        return {};
    }
    RoutinePromise& promise = handle.promise();
    promise.runner = &runner;
    promise.scheduler = this;
    promise.order = nextOrder_++;
    promise.token = std::make_shared<RoutineToken>(RoutineToken{&promise});
    promise.slot = list_.size();
    list_.push_back(&promise);
    ++running_;
    ++runner.routineCount_;
    // Taken before the first step, which may run the routine to its end and free the promise.
    RoutineHandle result(promise.token);
    Resume(promise);
    return result;
}

void RoutineScheduler::Arm(RoutinePromise& promise, WaitKind kind, double seconds) {
    promise.wait = kind;
    promise.waitFrame = time_.frameNumber;
    promise.waitStep = physicsSteps_;
    promise.resumeAt = time_.time + seconds;
}

bool RoutineScheduler::WaitForEnd(RoutinePromise& waiter, const RoutineHandle& routine) {
    auto token = routine.token().lock();
    // A routine waiting for its own end would never wake, so that counts as nothing to wait for.
    if (!token || !token->promise || token->promise->stopped || token->promise == &waiter) {
        return false;
    }
    token->promise->endWaiters.push_back(waiter.token);
    waiter.wait = WaitKind::Signal;
    return true;
}

void RoutineScheduler::Resume(RoutinePromise& promise) {
    if (promise.stopped || promise.running) {
        return;
    }
    Handle handle = Handle::from_promise(promise);
    if (promise.owner.anchor() && !promise.owner) {
        Kill(promise);  // the component whose member this is has died
        return;
    }
    promise.wait = WaitKind::None;
    promise.running = true;
    ++depth_;
    handle.resume();
    --depth_;
    promise.running = false;
    // The running flag is already down here, or Kill would only mark the routine again and leave
    // its frame unfreed.
    if (handle.done() || promise.stopped) {
        Kill(promise);
    }
    if (depth_ == 0) {
        Drain();
    }
}

void RoutineScheduler::Kill(RoutinePromise& promise) {
    promise.stopped = true;
    if (promise.running) {
        return;  // freed when its current step suspends
    }
    for (auto& waiter : promise.endWaiters) {
        ready_.push_back(std::move(waiter));
    }
    promise.endWaiters.clear();
    if (promise.runner) {
        --promise.runner->routineCount_;
        promise.runner = nullptr;
    }
    // Token and slot are cleared before the frame goes, as destroying it runs the destructors of
    // the routine's locals. The slot is emptied, not erased, so that passes walking the list by
    // index keep their place.
    promise.token->promise = nullptr;
    list_[promise.slot] = nullptr;
    ++holes_;
    --running_;
    Handle::from_promise(promise).destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    auto token = routine.token().lock();
    if (token && token->promise) {
        Kill(*token->promise);
        if (depth_ == 0) {
            Drain();
        }
    }
}

void RoutineScheduler::StopAll(const RoutineRunner& runner) {
    if (runner.routineCount_ == 0) {
        return;
    }
    for (size_t i = 0; i < list_.size(); ++i) {
        RoutinePromise* promise = list_[i];
        if (promise && promise->runner == &runner && !promise->stopped) {
            Kill(*promise);
        }
    }
    // Draining only after the loop matters: a waiter on the same runner is stopped by then too,
    // and gets no further step.
    if (depth_ == 0) {
        Drain();
    }
}

void RoutineScheduler::Signal(const std::weak_ptr<RoutineToken>& waiter) {
    ready_.push_back(waiter);
    if (depth_ == 0) {
        Drain();
    }
}

void RoutineScheduler::Drain() {
    // Resume drains again after each outermost step; the loop already under way picks up what that
    // queued, without recursing.
    if (draining_) {
        return;
    }
    draining_ = true;
    while (!ready_.empty()) {
        auto token = ready_.front().lock();
        ready_.pop_front();
        if (token && token->promise && token->promise->wait == WaitKind::Signal) {
            Resume(*token->promise);
        }
    }
    draining_ = false;
}

bool RoutineScheduler::Due(const RoutinePromise& promise) const {
    switch (promise.wait) {
        case WaitKind::NextFrame:
            return promise.waitFrame < time_.frameNumber;
        case WaitKind::Seconds:
            // The frame test holds even a zero wait back: armed in frame 10, it is due in frame 11
            // at the earliest.
            return promise.waitFrame < time_.frameNumber &&
                   time_.time + kTimeEpsilon >= promise.resumeAt;
        default:
            return false;
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    // Routines started during this pass wait at least until the next frame, so
    // walking only the current length is enough.
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutinePromise* promise = list_[i];
        if (promise && Due(*promise)) {
            Resume(*promise);
        }
    }
    Compact();
}

void RoutineScheduler::ResumePhysicsWaits() {
    // Counting first makes earlier waits due and holds back new ones: a wait armed at step 4
    // resumes at step 5, and one armed during that pass waits for step 6.
    ++physicsSteps_;
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutinePromise* promise = list_[i];
        if (promise && promise->wait == WaitKind::PhysicsStep &&
            promise->waitStep < physicsSteps_) {
            Resume(*promise);
        }
    }
    Compact();
}

// Closes the gaps in order and renumbers the slots, which Kill relies on: with the middle of three
// entries empty, the last moves from slot 2 to 1.
void RoutineScheduler::Compact() {
    if (depth_ != 0 || holes_ == 0) {
        return;
    }
    size_t out = 0;
    for (RoutinePromise* promise : list_) {
        if (promise) {
            promise->slot = out;
            list_[out++] = promise;
        }
    }
    list_.resize(out);
    holes_ = 0;
}

// Frees the routines without waking those that wait for them. It must not be called from inside a
// step, since it destroys running frames as well.
void RoutineScheduler::Clear() {
    ready_.clear();
    for (RoutinePromise* promise : list_) {
        if (promise) {
            promise->token->promise = nullptr;
            if (promise->runner) {
                --promise->runner->routineCount_;
            }
            Handle::from_promise(*promise).destroy();
        }
    }
    list_.clear();
    running_ = 0;
    holes_ = 0;
}

}  // namespace stackyard
