#pragma once

#include <string>

#include <SDL2/SDL.h>

namespace stackyard::app {

// Every SDL call the app makes. The app opens SDL on first use rather than
// linking it: sim and check never open a window, and SDL alone needs some fifty
// libraries (X11, Wayland, PulseAudio, codecs) that cost more to load than a
// short simulation costs to run.
#define STACKYARD_SDL_CALLS(X) \
    X(GetError)                \
    X(InitSubSystem)           \
    X(QuitSubSystem)           \
    X(SetHint)                 \
    X(SetHintWithPriority)     \
    X(ResetHint)               \
    X(GetCurrentVideoDriver)   \
    X(CreateWindow)            \
    X(DestroyWindow)           \
    X(GetWindowSize)           \
    X(GL_SetAttribute)         \
    X(GL_CreateContext)        \
    X(GL_DeleteContext)        \
    X(GL_MakeCurrent)          \
    X(GL_SetSwapInterval)      \
    X(GL_GetDrawableSize)      \
    X(GL_SwapWindow)           \
    X(PollEvent)               \
    X(WaitEventTimeout)        \
    X(EnableScreenSaver)       \
    X(DisableScreenSaver)      \
    X(Delay)                   \
    X(OpenAudioDevice)         \
    X(PauseAudioDevice)        \
    X(CloseAudioDevice)        \
    X(NumHaptics)              \
    X(HapticOpen)              \
    X(HapticClose)             \
    X(HapticRumbleSupported)   \
    X(HapticRumbleInit)        \
    X(HapticRumblePlay)

struct SdlCalls {
#define STACKYARD_SDL_FIELD(name) decltype(&SDL_##name) name = nullptr;
    STACKYARD_SDL_CALLS(STACKYARD_SDL_FIELD)
#undef STACKYARD_SDL_FIELD
};

// SDL's calls, loading the library the first time; null, with `error` saying
// why, when it can't be loaded.
const SdlCalls* LoadSdl(std::string& error);

// SDL's calls where a window, audio device or haptic device is already open
// (so LoadSdl has succeeded).
const SdlCalls& Sdl();

}  // namespace stackyard::app
