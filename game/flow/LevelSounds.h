#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"

namespace stackyard {

// The level manager's two sound effects: the collect sound, higher with every
// piece already carried, and the drop sound of a delivered piece.
class LevelSounds {
public:
    LevelSounds(const Ref<SoundPlayer>& source, const AssetRef<SoundClip>& collect,
                const AssetRef<SoundClip>& drop)
        : source_(source), collect_(collect), drop_(drop) {}

    // The collect sound for a pick-up onto `carried` pieces.
    void PlayCollect(int carried) const;
    void PlayDrop() const;
    // The collect sound's pitch for a pick-up onto `carried` pieces: a
    // semitone higher for each, up to an octave.
    static float PickUpPitch(int carried);

private:
    const Ref<SoundPlayer>& source_;
    const AssetRef<SoundClip>& collect_;
    const AssetRef<SoundClip>& drop_;
};

}  // namespace stackyard
