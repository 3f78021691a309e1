#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/tween/Ease.h"

namespace stackyard {

class RoutineScheduler;
struct RoutineToken;

// What a tween animates: a key for pausing and killing by target, and how to
// tell whether the target still exists.
struct TweenTarget {
    const void* key = nullptr;
    std::shared_ptr<Anchor> anchor;  // scene objects and components
    std::weak_ptr<const void> life;  // shared assets such as materials
    bool hasLife = false;

    static TweenTarget Of(const Entity& entity) { return {&entity, entity.anchor(), {}, false}; }
    template <class T>
    static TweenTarget Of(const std::shared_ptr<T>& shared) {
        return {shared.get(), nullptr, std::weak_ptr<const void>(shared), true};
    }
    bool Alive() const {
        if (anchor && !anchor->entity) {
            return false;
        }
        return !hasLife || !life.expired();
    }
};

struct TweenState {
    TweenTarget target;
    float duration = 0.0f;
    double elapsed = 0.0;
    double firstStep = 0.0;  // for a tween started while the tweens advance
    Ease ease = Ease::OutQuad;
    std::function<void(float)> apply;  // takes eased progress 0..1
    std::vector<std::weak_ptr<RoutineToken>> waiters;
    bool paused = false;
    bool ended = false;
    bool completed = false;
};

// A started tween; inactive once it has completed or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    bool IsActive() const;
    bool IsComplete() const;
    TweenHandle& SetEase(Ease ease);
    const std::shared_ptr<TweenState>& state() const { return state_; }

private:
    std::shared_ptr<TweenState> state_;
};

// Every running tween. Each animates from the value its target has when the
// tween starts to an end value, over a duration, with ease-out quadratic unless
// told otherwise. Tweens advance in the frame's routine phase, from the frame
// they are started in; routines waiting on one resume as it ends. A tween whose target is gone ends
// silently.
class TweenSystem {
public:
    explicit TweenSystem(RoutineScheduler& routines);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // `apply` receives eased progress 0..1 (exactly 1 at the end).
    TweenHandle Custom(TweenTarget target, float duration, std::function<void(float)> apply);

    // By target key: the object, component or asset a tween was started on.
    void Pause(const void* key);
    void Play(const void* key);
    void Kill(const void* key);
    void Pause(const Entity& entity) { Pause(static_cast<const void*>(&entity)); }
    void Kill(const Entity& entity) { Kill(static_cast<const void*>(&entity)); }

    void Advance(double frameTime);
    void Clear();
    size_t activeCount() const { return tweens_.size(); }

private:
    void End(TweenState& tween, bool completed);
    void AdvanceOne(TweenState& tween, double step);

    RoutineScheduler& routines_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    bool advancing_ = false;
    double carry_ = 0.0;  // the part of the frame the tween that ended last left over
};

}  // namespace stackyard
