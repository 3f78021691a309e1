/*
 * Counts impacts by strength, then passes them to the overridable Pulse; while disabled, it does
 * neither.
 */
#include "platform/services/Haptics.h"

namespace stackyard {

Haptics::~Haptics() = default;

void Haptics::Impact(ImpactStrength strength) {
    if (!enabled) {
        return;
    }
    switch (strength) {
        case ImpactStrength::Light:
            ++lightImpacts;
            break;
        case ImpactStrength::Medium:
            ++mediumImpacts;
            break;
        case ImpactStrength::Heavy:
            ++heavyImpacts;
            // Calling an empty std::function throws, so the time is taken only when a clock is
            // set.
            if (clock) {
                pulseTimes.push_back(clock());
            }
            break;
    }
    Pulse(strength);
}

}  // namespace stackyard
