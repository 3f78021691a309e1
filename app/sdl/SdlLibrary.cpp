#include "app/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace stackyard::app {

namespace {

struct LoadedSdl {
    SdlCalls calls;
    std::string error;  // empty once every call was found
};

LoadedSdl Load() {
    LoadedSdl loaded;
    // Kept open for the life of the process: SDL's threads and hints outlive
    // any one window.
    void* const library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loaded.error = std::string("can't load SDL2: ") + (why ? why : "libSDL2-2.0.so.0");
        return loaded;
    }
#define STACKYARD_SDL_LOOKUP(name)                                                             \
    loaded.calls.name = reinterpret_cast<decltype(&SDL_##name)>(dlsym(library, "SDL_" #name)); \
    if (!loaded.calls.name && loaded.error.empty()) {                                          \
        loaded.error = "can't load SDL2: libSDL2-2.0.so.0 has no SDL_" #name;                  \
    }
    STACKYARD_SDL_CALLS(STACKYARD_SDL_LOOKUP)
#undef STACKYARD_SDL_LOOKUP
    return loaded;
}

}  // namespace

const SdlCalls* LoadSdl(std::string& error) {
    static const LoadedSdl loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

const SdlCalls& Sdl() {
    std::string error;
    const SdlCalls* calls = LoadSdl(error);
    if (!calls) {
        // Only reached by a caller that skipped LoadSdl's check.
        std::fprintf(stderr, "stackyard: %s\n", error.c_str());
        std::abort();
    }
    return *calls;
}

}  // namespace stackyard::app
