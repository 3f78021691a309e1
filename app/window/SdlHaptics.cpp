/*
 * Plays short rumble pulses on the first SDL haptic device that both opens and accepts rumble. The
 * constructor searches for that device and keeps its handle, which Pulse then uses; with no
 * handle, Pulse does nothing. The destructor undoes just the steps that succeeded.
 */
#include "app/window/SdlHaptics.h"

#include <SDL2/SDL.h>

namespace stackyard::app {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return;
    }
    initialised_ = true;
    for (int index = 0; index < SDL_NumHaptics() && !device_; ++index) {
        SDL_Haptic* haptic = SDL_HapticOpen(index);
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE &&
            SDL_HapticRumbleInit(haptic) == 0) {
            device_ = haptic;
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
}

SdlHaptics::~SdlHaptics() {
    if (device_) {
        SDL_HapticClose(device_);
    }
    // SDL counts inits of a subsystem, so a quit is paired only with an init that succeeded.
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Pulse(ImpactStrength strength) {
    if (!device_) {
        return;
    }
    switch (strength) {
        case ImpactStrength::Light:
            SDL_HapticRumblePlay(device_, 0.25f, 15);  // a tick
            break;
        case ImpactStrength::Medium:
            SDL_HapticRumblePlay(device_, 0.55f, 30);  // a bump
            break;
        case ImpactStrength::Heavy:
            SDL_HapticRumblePlay(device_, 1.0f, 60);  // a short, strong thud
            break;
    }
}

}  // namespace stackyard::app
