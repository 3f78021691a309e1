#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/routines/RoutineScheduler.h"

namespace stackyard {

namespace {
// Durations are floats (0.1f lies above 0.1) and frame times add up in
// doubles: a microsecond's slack lets six 1/60 s frames end a 0.1 s tween.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool TweenHandle::IsActive() const {
    return state_ && !state_->ended;
}

bool TweenHandle::IsComplete() const {
    return state_ && state_->completed;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) {
        state_->ease = ease;
    }
    return *this;
}

TweenSystem::TweenSystem(RoutineScheduler& routines) : routines_(routines) {}

TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::Custom(TweenTarget target, float duration,
                                std::function<void(float)> apply) {
    auto tween = std::make_shared<TweenState>();
    tween->target = std::move(target);
    tween->duration = std::max(duration, 0.0f);
    tween->apply = std::move(apply);
    // Started by a routine that a tween's end resumed in this frame's pass:
    // its first step is what that tween left of the frame.
    tween->firstStep = advancing_ ? carry_ : 0.0;
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

void TweenSystem::Pause(const void* key) {
    for (auto& tween : tweens_) {
        if (tween->target.key == key) {
            tween->paused = true;
        }
    }
}

void TweenSystem::Play(const void* key) {
    for (auto& tween : tweens_) {
        if (tween->target.key == key) {
            tween->paused = false;
        }
    }
}

void TweenSystem::Kill(const void* key) {
    // Copy first: waiters resumed by End may start or kill tweens.
    auto snapshot = tweens_;
    for (auto& tween : snapshot) {
        if (tween->target.key == key && !tween->ended) {
            End(*tween, false);
        }
    }
    if (!advancing_) {  // Advance walks the list by index and sweeps it itself
        std::erase_if(tweens_, [](const auto& tween) { return tween->ended; });
    }
}

void TweenSystem::End(TweenState& tween, bool completed) {
    tween.ended = true;
    tween.completed = completed;
    auto waiters = std::move(tween.waiters);
    tween.waiters.clear();
    for (auto& waiter : waiters) {
        routines_.Signal(waiter);
    }
}

void TweenSystem::Advance(double frameTime) {
    // A tween started during this pass, by a routine resumed on another
    // tween's end, advances in this pass too, by the part of the frame the
    // ended tween left over: chained tweens join up without a gap, and a chain
    // takes the sum of its durations. Each round advances the tweens the
    // previous round started; only a chain of tweens that all end at once can
    // go on, so it is cut after kMostRounds and the rest of it runs next frame.
    constexpr int kMostRounds = 64;
    advancing_ = true;
    carry_ = frameTime;
    size_t begin = 0;
    for (int round = 0; round < kMostRounds && begin < tweens_.size(); ++round) {
        const size_t end = tweens_.size();
        for (size_t i = begin; i < end && i < tweens_.size(); ++i) {
            std::shared_ptr<TweenState> tween = tweens_[i];
            AdvanceOne(*tween, round == 0 ? frameTime : tween->firstStep);
        }
        begin = end;
    }
    advancing_ = false;
    std::erase_if(tweens_, [](const auto& tween) { return tween->ended; });
}

void TweenSystem::AdvanceOne(TweenState& tween, double step) {
    if (tween.ended) {
        return;
    }
    // Checked before the pause, so a paused tween of a destroyed target goes too.
    if (!tween.target.Alive()) {
        carry_ = step;  // none of the step was used
        End(tween, false);
        return;
    }
    if (tween.paused) {
        return;
    }
    tween.elapsed += step;
    const bool done = tween.elapsed + kTimeEpsilon >= tween.duration;
    const float linear =
        done ? 1.0f : static_cast<float>(tween.elapsed / static_cast<double>(tween.duration));
    tween.apply(Evaluate(tween.ease, linear));
    if (done) {
        carry_ = std::max(tween.elapsed - static_cast<double>(tween.duration), 0.0);
        End(tween, true);
    }
}

void TweenSystem::Clear() {
    for (auto& tween : tweens_) {
        tween->ended = true;
        tween->waiters.clear();
    }
    tweens_.clear();
}

// Declared with the routine promise; lives here because it reads tween state.
RoutinePromise::SignalAwaiter RoutinePromise::await_transform(const TweenHandle& tween) {
    const auto& state = tween.state();
    if (!state || state->ended) {
        return {true};
    }
    state->waiters.push_back(token);
    wait = WaitKind::Signal;
    return {false};
}

}  // namespace stackyard
