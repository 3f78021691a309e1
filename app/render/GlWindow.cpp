#include "app/render/GlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "app/render/Gl.h"

namespace stackyard::app {

std::unique_ptr<GlWindow> GlWindow::Open(const Options& options, std::string& error) {
    if (options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // An earlier offscreen window in this process must not make this one offscreen.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // EGL on X11 too, so the window and the offscreen path share one GL stack.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back on its offscreen driver: a window no one
    // can see is no window to play in, unless someone asked for it by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy") &&
        !(asked && driver == asked)) {
        error = "no display to open a window on (SDL_VIDEODRIVER=" + driver + " runs it unseen)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    std::unique_ptr<GlWindow> window(new GlWindow());
    // Multisampled where the driver has it, so edges are smooth; plain where not.
    for (const int samples : {kSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.size.x, options.size.y, flags);
        if (!window->window_) {
            error = std::string("can't open a window: ") + SDL_GetError();
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_) {
            break;
        }
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!window->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    error.clear();
    SDL_GL_MakeCurrent(window->window_, window->context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    window->samples_ = samples;
    return window;
}

GlWindow::~GlWindow() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 GlWindow::drawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 GlWindow::windowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

void GlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

std::string GlWindow::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace stackyard::app
