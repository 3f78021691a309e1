/*
 * Turns page callbacks into game frames: pointer events and holds gather between frames, and Input
 * applies them or skips the frame. Input has to come before FrameSeconds, because it compares the
 * clock with last_, which FrameSeconds then moves on, and before Draw, which uses the size_ it
 * stored. A negative last_ means there is no earlier frame to measure from.
 */
#include "app/web/WebHost.h"

#include <algorithm>

#include "app/render/FrameRenderer.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

namespace {
constexpr int kDefaultFrameRate = 60;
}  // namespace

WebHost::WebHost(FrameRenderer* renderer, std::function<double()> now,
                 std::function<glm::ivec2()> canvasSize)
    : renderer_(renderer), now_(std::move(now)), canvasSize_(std::move(canvasSize)) {}

void WebHost::QueuePointer(PointerAction action, glm::vec2 canvasPixels) {
    pending_.push_back({action, canvasPixels});
}

void WebHost::SetHold(Hold hold, bool on) {
    if (on) {
        holds_ |= hold;
        // With no last time, the first frame after the hold counts as 1/60 s instead of the whole
        // pause.
        last_ = -1.0;
        if (hold != kSaving) {
            pending_.clear();
            wasHidden_ = true;
        }
    } else {
        holds_ &= ~static_cast<unsigned>(hold);
    }
}

HostVerdict WebHost::Input(Engine& engine) {
    if (holds_ != 0) {
        return HostVerdict::Skip;
    }
    const double now = now_();
    const int rate = engine.application.targetFrameRate > 0 ? engine.application.targetFrameRate
                                                            : kDefaultFrameRate;
    // A little early still counts, so a 60 Hz screen never drops to 30.
    if (keepTargetRate_ && last_ >= 0.0 && now - last_ < 0.8 / rate) {
        // At a rate of 60 the limit is 13.3 ms: a 120 Hz screen's next frame, 8.3 ms on, is
        // skipped and the one at 16.7 ms runs. Queued pointer events wait for it.
        return HostVerdict::Skip;
    }
    size_ = glm::max(canvasSize_(), glm::ivec2(1));
    engine.input.SetScreenSize(glm::vec2(size_));
    engine.input.SetSafeInsets(safeInsets_);
    if (wasHidden_) {
        wasHidden_ = false;
        if (engine.input.PointerHeld()) {
            engine.input.ReleasePointer(engine.input.PointerPosition());  // no drag left stuck on
        }
    }
    for (const PointerEvent& event : pending_) {
        // Canvas pixels top-left -> screen pixels bottom-left.
        const glm::vec2 at{event.position.x, static_cast<float>(size_.y) - event.position.y};
        switch (event.action) {
            case PointerAction::Press:
                if (!engine.input.PointerHeld()) {
                    engine.input.PressPointer(at);
                }
                break;
            case PointerAction::Move:
                if (engine.input.PointerHeld()) {
                    engine.input.MovePointer(at);
                }
                break;
            case PointerAction::Release:
                // A release whose press was cleared by a hold finds no pointer held and is
                // dropped.
                if (engine.input.PointerHeld()) {
                    engine.input.ReleasePointer(at);
                }
                break;
        }
    }
    pending_.clear();
    return HostVerdict::Run;
}

double WebHost::FrameSeconds(const Engine& /*engine*/) {
    const double now = now_();
    const double seconds = last_ >= 0.0 ? now - last_ : 1.0 / kDefaultFrameRate;
    last_ = now;
    // A clock that steps back gives 0, not a negative step.
    return std::max(seconds, 0.0);
}

void WebHost::Draw(const Engine& engine) {
    if (!renderer_) {
        return;
    }
    renderer_->Draw(engine, size_);
    if (!drawn_) {
        drawn_ = true;
        if (onFirstDraw) {
            onFirstDraw();
        }
    }
}

}  // namespace stackyard::app
