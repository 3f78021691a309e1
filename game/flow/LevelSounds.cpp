#include "game/flow/LevelSounds.h"

#include <algorithm>
#include <cmath>

namespace stackyard {

void LevelSounds::PlayCollect(int carried) const {
    if (SoundPlayer* speaker = source_.Get(); speaker && collect_) {
        // Higher with every piece already on the back: the stack is heard growing.
        speaker->PlayOverlapping(collect_, 1.0f, PickUpPitch(carried));
    }
}

void LevelSounds::PlayDrop() const {
    if (SoundPlayer* speaker = source_.Get(); speaker && drop_) {
        speaker->PlayOverlapping(drop_);
    }
}

float LevelSounds::PickUpPitch(int carried) {
    constexpr int kMostSemitones = 12;
    const int semitones = std::clamp(carried, 0, kMostSemitones);
    return std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

}  // namespace stackyard
