/*
 * Opens the first haptic device able to rumble and keeps it until destruction; Pulse turns an
 * impact's strength into one short rumble on it, and does nothing if none was found.
 */
#include "app/window/SdlHaptics.h"

#include "app/sdl/SdlLibrary.h"

namespace stackyard::app {

SdlHaptics::SdlHaptics() {
    std::string error;
    if (!LoadSdl(error)) {
        return;  // no rumble, as on a machine without a haptic device
    }
    if (Sdl().InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return;
    }
    initialised_ = true;
    for (int index = 0; index < Sdl().NumHaptics() && !device_; ++index) {
        SDL_Haptic* haptic = Sdl().HapticOpen(index);
        if (haptic && Sdl().HapticRumbleSupported(haptic) == SDL_TRUE &&
            Sdl().HapticRumbleInit(haptic) == 0) {
            // A device that opens but cannot rumble is closed again in the branch below, so the
            // loop leaves at most one handle open.
            device_ = haptic;
        } else if (haptic) {
            Sdl().HapticClose(haptic);
        }
    }
}

SdlHaptics::~SdlHaptics() {
    // The device is closed before the subsystem it was opened through goes down.
    if (device_) {
        Sdl().HapticClose(device_);
    }
    if (initialised_) {
        Sdl().QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Pulse(ImpactStrength strength) {
    if (!device_) {
        return;
    }
    switch (strength) {
        case ImpactStrength::Light:
            Sdl().HapticRumblePlay(device_, 0.25f, 15);  // a tick
            break;
        case ImpactStrength::Medium:
            Sdl().HapticRumblePlay(device_, 0.55f, 30);  // a bump
            break;
        case ImpactStrength::Heavy:
            Sdl().HapticRumblePlay(device_, 1.0f, 60);  // a short, strong thud
            break;
    }
}

}  // namespace stackyard::app
