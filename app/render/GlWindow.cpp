#include "app/render/GlWindow.h"

#include <cstdlib>

#include "app/render/Gl.h"
#include "app/sdl/SdlLibrary.h"

namespace stackyard::app {

std::unique_ptr<GlWindow> GlWindow::Open(const Options& options, std::string& error) {
    if (!LoadSdl(error)) {
        return nullptr;
    }
    if (options.offscreen) {
        Sdl().SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // An earlier offscreen window in this process must not make this one offscreen.
        Sdl().ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // EGL on X11 too, so the window and the offscreen path share one GL stack.
    Sdl().SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + Sdl().GetError();
        return nullptr;
    }
    // Without a display SDL falls back on its offscreen driver: a window no one
    // can see is no window to play in, unless someone asked for it by name.
    const std::string driver = Sdl().GetCurrentVideoDriver() ? Sdl().GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy") &&
        !(asked && driver == asked)) {
        error = "no display to open a window on (SDL_VIDEODRIVER=" + driver + " runs it unseen)";
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    std::unique_ptr<GlWindow> window(new GlWindow());
    // Multisampled where the driver has it, so edges are smooth; plain where not.
    for (const int samples : {kSamples, 0}) {
        Sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        Sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window->window_ =
            Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
        if (!window->window_) {
            error = std::string("can't open a window: ") + Sdl().GetError();
            continue;
        }
        window->context_ = Sdl().GL_CreateContext(window->window_);
        if (window->context_) {
            break;
        }
        error = std::string("no OpenGL ES 3.0 context: ") + Sdl().GetError();
        Sdl().DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!window->context_) {
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    error.clear();
    Sdl().GL_MakeCurrent(window->window_, window->context_);
    Sdl().GL_SetSwapInterval(options.vsync ? 1 : 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    window->samples_ = samples;
    return window;
}

GlWindow::~GlWindow() {
    if (context_) {
        Sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) {
        Sdl().DestroyWindow(window_);
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 GlWindow::drawableSize() const {
    int width = 0, height = 0;
    Sdl().GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 GlWindow::windowSize() const {
    int width = 0, height = 0;
    Sdl().GetWindowSize(window_, &width, &height);
    return {width, height};
}

void GlWindow::Present() {
    Sdl().GL_SwapWindow(window_);
}

std::string GlWindow::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace stackyard::app
