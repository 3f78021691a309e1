#pragma once

#include <chrono>
#include <functional>

#include "app/host/FrameHost.h"
#include "app/window/WindowInput.h"

namespace stackyard::app {

class AppOverlay;
class FrameRenderer;
class GlWindow;
class SdlAudioBackend;

// The desktop window as a host: SDL events in, the frame drawn into the
// window, presented, and paced to the game's target frame rate with measured
// frame times. In the background it runs no frames and pauses the sound.
class WindowHost : public FrameHost {
public:
    WindowHost(GlWindow& window, FrameRenderer& renderer, SdlAudioBackend& sound,
               AppOverlay& overlay, std::function<void()> toggleSound);

    HostVerdict Input(Engine& engine) override;
    double FrameSeconds(const Engine& engine) override;
    void Draw(const Engine& engine) override;
    void Present() override;
    void Pace(const Engine& engine) override;

private:
    using Clock = std::chrono::steady_clock;

    GlWindow& window_;
    FrameRenderer& renderer_;
    SdlAudioBackend& sound_;
    AppOverlay& overlay_;
    std::function<void()> toggleSound_;
    WindowInput input_;
    Clock::time_point last_ = Clock::now();
    Clock::time_point frameStart_ = last_;
    bool wasBackground_ = false;
    bool screenSaverOff_ = false;
};

}  // namespace stackyard::app
