#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace stackyard::app {

// An SDL window with a current OpenGL ES 3.0 context on EGL. Offscreen, SDL's
// offscreen video driver gives the same context on a pbuffer with no display
// (Mesa's llvmpipe where there is no GPU), which is what screenshots, tests and
// the benchmark use.
class GlWindow {
public:
    struct Options {
        std::string title = "Stackyard";
        glm::ivec2 size{540, 960};  // portrait, as on a phone
        bool offscreen = false;
        bool vsync = true;
    };

    // nullptr with `error` set (one line) when no window or context can be had.
    static std::unique_ptr<GlWindow> Open(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // In pixels: larger than the window size on high-DPI screens.
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void Present();
    SDL_Window* sdl() const { return window_; }
    // The GL renderer's name ("llvmpipe (LLVM 15...)").
    std::string rendererName() const;
    // Samples a pixel of the window's framebuffer has (kSamples asked for;
    // 0 where the driver has no multisampling).
    int samples() const { return samples_; }
    static constexpr int kSamples = 4;

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int samples_ = 0;
};

}  // namespace stackyard::app
