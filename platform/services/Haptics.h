#pragma once

#include <functional>
#include <vector>

namespace stackyard {

// Vibration feedback. This base only records the pulses, which is all a desktop build or a test
// can do; a phone backend overrides HeavyImpact to drive the motor as well.
class Haptics {
public:
    virtual ~Haptics();

    virtual void HeavyImpact();

    int heavyImpacts = 0;
    // The clock's reading at each pulse; stays empty while no clock is set.
    std::vector<double> pulseTimes;
    std::function<double()> clock;
};

}  // namespace stackyard
