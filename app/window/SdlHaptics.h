#pragma once

#include "platform/services/Haptics.h"

struct _SDL_Haptic;

namespace stackyard::app {

// Pulses through SDL's haptics on the first device that has rumble (a phone's
// motor, a gamepad); with none, pulses are only counted, as the base does.
class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool hasDevice() const { return device_ != nullptr; }

protected:
    void Pulse(ImpactStrength strength) override;

private:
    _SDL_Haptic* device_ = nullptr;
    bool initialised_ = false;
};

}  // namespace stackyard::app
