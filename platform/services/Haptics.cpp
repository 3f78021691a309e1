#include "platform/services/Haptics.h"

namespace stackyard {

Haptics::~Haptics() = default;

void Haptics::Impact(ImpactStrength strength) {
    switch (strength) {
        case ImpactStrength::Light:
            ++lightImpacts;
            return;
        case ImpactStrength::Medium:
            ++mediumImpacts;
            return;
        case ImpactStrength::Heavy:
            ++heavyImpacts;
            if (clock) {
                pulseTimes.push_back(clock());
            }
            return;
    }
}

}  // namespace stackyard
