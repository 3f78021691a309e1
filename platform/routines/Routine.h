#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routines/RoutineRunner.h"

namespace stackyard {

class RoutineScheduler;
class TweenHandle;

// Waits a routine can make: `co_await WaitSeconds{0.5}`, `co_await NextFrame{}`,
// `co_await NextPhysicsStep{}`, `co_await someTween`, `co_await someRoutineHandle`,
// or `co_await OtherRoutine()` to run another routine on the same component and
// wait for its end. Every wait lasts at least until the next frame's resumptions.
struct WaitSeconds {
    double seconds = 0.0;
};
struct NextFrame {};
struct NextPhysicsStep {};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, PhysicsStep, Signal };

struct RoutinePromise;

// Shared with RoutineHandles and with the waits of tweens and other routines;
// cleared when the routine's frame is freed.
struct RoutineToken {
    RoutinePromise* promise = nullptr;
};

// A routine that has been started. Weak: it reads as finished once the routine
// ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineToken> token) : token_(std::move(token)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineToken>& token() const { return token_; }

private:
    std::weak_ptr<RoutineToken> token_;
};

class Routine;

struct RoutinePromise {
    // A member routine of a component stops when that component dies, wherever
    // it runs, so its `this` never dangles.
    template <class Self, class... Args>
    requires std::derived_from<std::remove_cvref_t<Self>, RoutineRunner> RoutinePromise(Self& self,
                                                                                        Args&...)
        : owner(Ref<RoutineRunner>(static_cast<RoutineRunner&>(self))) {}
    template <class... Args>
    RoutinePromise(Args&...) {}

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct Awaiter {
        RoutinePromise* promise;
        WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const;
        void await_resume() const noexcept {}
    };
    struct SignalAwaiter {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    Awaiter await_transform(WaitSeconds wait) { return {this, WaitKind::Seconds, wait.seconds}; }
    Awaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0.0}; }
    Awaiter await_transform(NextPhysicsStep) { return {this, WaitKind::PhysicsStep, 0.0}; }
    SignalAwaiter await_transform(const TweenHandle& tween);
    SignalAwaiter await_transform(const RoutineHandle& routine);
    SignalAwaiter await_transform(Routine&& routine);

    Ref<RoutineRunner> owner;
    RoutineRunner* runner = nullptr;  // cleared by the scheduler before the runner dies
    RoutineScheduler* scheduler = nullptr;
    std::shared_ptr<RoutineToken> token;
    std::vector<std::weak_ptr<RoutineToken>> endWaiters;
    uint64_t order = 0;
    size_t slot = 0;
    double resumeAt = 0.0;
    uint64_t waitFrame = 0;
    uint64_t waitStep = 0;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopped = false;
};

// The return type of every routine. Holds the suspended coroutine until it is
// started on a component (Component::StartRoutine), which takes it over.
class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = {};
    }
    Handle handle_;
};

inline Routine RoutinePromise::get_return_object() {
    return Routine(Routine::Handle::from_promise(*this));
}

}  // namespace stackyard
