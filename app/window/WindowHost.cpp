/*
 * Runs the steps of one window frame. Input drains the events and decides whether a frame follows,
 * FrameSeconds stamps its start and measures the gap since the last one, Draw and Present put it
 * on screen, and Pace sleeps off the time left. FrameSeconds has to come before Pace, which counts
 * from the stamp in frameStart_. In the background Input keeps moving last_ forward, so the time
 * away does not reach the game as one long frame.
 */
#include "app/window/WindowHost.h"

#include "app/render/FrameRenderer.h"
#include "app/render/GlWindow.h"
#include "app/sdl/SdlLibrary.h"
#include "app/window/AppOverlay.h"
#include "app/window/SdlAudioBackend.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

namespace {

constexpr int kDefaultFrameRate = 60;

}  // namespace

WindowHost::WindowHost(GlWindow& window, FrameRenderer& renderer, SdlAudioBackend& sound,
                       AppOverlay& overlay, std::function<void()> toggleSound)
    : window_(window),
      renderer_(renderer),
      sound_(sound),
      overlay_(overlay),
      toggleSound_(std::move(toggleSound)) {}

HostVerdict WindowHost::Input(Engine& engine) {
    // The sizes go in before the events, whose pointer positions are scaled by them.
    input_.SetSizes(window_.windowSize(), window_.drawableSize());
    WindowInput::Actions actions;
    SDL_Event event;
    while (Sdl().PollEvent(&event)) {
        input_.Handle(event, engine.input, actions);
    }
    if (actions.quit) {
        return HostVerdict::Stop;
    }
    if (actions.toggleSound) {
        toggleSound_();
    }
    if (actions.toggleFps) {
        overlay_.ToggleFps();
    }
    if (input_.background()) {
        // Paused: no frames, no sound, little CPU, until the window is back.
        if (!wasBackground_) {
            sound_.SetPaused(true);
            wasBackground_ = true;
        }
        // Given no event to fill, SDL leaves the one that ends the wait in the queue, for
        // PollEvent on the next call.
        Sdl().WaitEventTimeout(nullptr, 100);
        last_ = Clock::now();
        return HostVerdict::Skip;
    }
    if (wasBackground_) {
        sound_.SetPaused(false);
        wasBackground_ = false;
    }
    if (engine.application.neverSleep != screenSaverOff_) {
        screenSaverOff_ = engine.application.neverSleep;
        screenSaverOff_ ? Sdl().DisableScreenSaver() : Sdl().EnableScreenSaver();
    }
    engine.input.SetScreenSize(glm::vec2(window_.drawableSize()));
    return HostVerdict::Run;
}

double WindowHost::FrameSeconds(const Engine& /*engine*/) {
    frameStart_ = Clock::now();
    const double seconds = std::chrono::duration<double>(frameStart_ - last_).count();
    last_ = frameStart_;
    return seconds;
}

void WindowHost::Draw(const Engine& engine) {
    renderer_.Draw(engine, window_.drawableSize());
}

void WindowHost::Present() {
    window_.Present();
}

void WindowHost::Pace(const Engine& engine) {
    const int rate = engine.application.targetFrameRate > 0 ? engine.application.targetFrameRate
                                                            : kDefaultFrameRate;
    const auto frameEnd = frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / rate));
    const auto remaining = frameEnd - Clock::now();
    // At 60 frames a second a frame has 16.67 ms; after 5 ms of work 11.67 remain, cut to a delay
    // of 11. A millisecond or less is not slept.
    if (remaining > std::chrono::milliseconds(1)) {
        Sdl().Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count()));
    }
}

}  // namespace stackyard::app
