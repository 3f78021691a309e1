#pragma once

#include <functional>
#include <vector>

namespace stackyard {

// How hard a vibration pulse is: a tick, a bump, a thud.
enum class ImpactStrength { Light, Medium, Heavy };

// Vibration feedback. This base only records the pulses, which is all a desktop build or a test
// can do; a phone backend overrides Pulse to drive the motor as well. While `enabled` is false
// (the player turned haptics off) a pulse is neither given nor recorded.
class Haptics {
public:
    virtual ~Haptics();

    void Impact(ImpactStrength strength);
    void LightImpact() { Impact(ImpactStrength::Light); }
    void MediumImpact() { Impact(ImpactStrength::Medium); }
    void HeavyImpact() { Impact(ImpactStrength::Heavy); }

    bool enabled = true;
    int lightImpacts = 0;
    int mediumImpacts = 0;
    int heavyImpacts = 0;
    // The clock's reading at each heavy pulse; stays empty while no clock is set.
    std::vector<double> pulseTimes;
    std::function<double()> clock;

protected:
    // Drives the device; called for every pulse given.
    virtual void Pulse(ImpactStrength /*strength*/) {}
};

}  // namespace stackyard
