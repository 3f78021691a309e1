#include "platform/services/Haptics.h"

namespace stackyard {

Haptics::~Haptics() = default;

void Haptics::HeavyImpact() {
    ++heavyImpacts;
    if (clock) {
        pulseTimes.push_back(clock());
    }
}

}  // namespace stackyard
