#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "app/host/FrameHost.h"
#include "platform/input/Input.h"

namespace stackyard::app {

class FrameRenderer;

// The browser page as a host. The page calls the game once per animation
// frame (so the browser paces it) and hands it pointer events as they come:
// the primary finger or the left mouse button, already in canvas pixels with
// the origin top-left (the page scales CSS pixels by devicePixelRatio). While
// the game is held (the page hidden, the GL context lost, the phone turned
// sideways, a save being committed) no frames run; when it goes on the clock
// starts afresh, so the game does not jump. On screens faster than the game's
// target rate (120 Hz phones) frames in between are skipped.
class WebHost : public FrameHost {
public:
    enum class PointerAction { Press, Move, Release };

    // Why play is held; any number at once.
    enum Hold : unsigned {
        kHidden = 1,       // the page is not shown
        kContextLost = 2,  // no GL context to draw with
        kTurned = 4,       // a phone held sideways (the page asks to turn it)
        kSaving = 8,       // progress is being committed to the browser's storage
    };

    // `now` gives seconds (the page's clock); `canvasSize` the canvas's pixels.
    // `renderer` may be null (nothing is drawn) and changed with SetRenderer.
    WebHost(FrameRenderer* renderer, std::function<double()> now,
            std::function<glm::ivec2()> canvasSize);

    void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    void QueuePointer(PointerAction action, glm::vec2 canvasPixels);
    // A hold other than kSaving also drops the pointer: a finger down when
    // the page went away is not down when it comes back.
    void SetHold(Hold hold, bool on);
    void SetHidden(bool hidden) { SetHold(kHidden, hidden); }
    // The canvas's safe insets in canvas pixels (the page reads the browser's
    // env(safe-area-inset-*)); handed to the game with the next frame.
    void SetSafeInsets(SafeInsets insets) { safeInsets_ = insets; }
    // Off: a frame on every animation frame, however fast the browser calls
    // (for measuring frame times with the browser's frame-rate limit off).
    void SetKeepTargetRate(bool keep) { keepTargetRate_ = keep; }
    bool hidden() const { return (holds_ & kHidden) != 0; }
    bool held() const { return holds_ != 0; }
    // Called after the first frame drawn (the page hides its loading screen).
    std::function<void()> onFirstDraw;

    HostVerdict Input(Engine& engine) override;
    double FrameSeconds(const Engine& engine) override;
    void Draw(const Engine& engine) override;

private:
    struct PointerEvent {
        PointerAction action;
        glm::vec2 position;
    };

    FrameRenderer* renderer_;
    std::function<double()> now_;
    std::function<glm::ivec2()> canvasSize_;
    std::vector<PointerEvent> pending_;
    glm::ivec2 size_{1, 1};
    SafeInsets safeInsets_;
    double last_ = -1.0;  // no frame yet (or back from hidden)
    unsigned holds_ = 0;
    bool wasHidden_ = false;  // the pointer is to be let go
    bool keepTargetRate_ = true;
    bool drawn_ = false;
};

}  // namespace stackyard::app
