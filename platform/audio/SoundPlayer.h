#pragma once

#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundMixer.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Plays clips from its object. PlayOverlapping adds a voice each call, so quick
// repeats overlap; Play restarts the source's own voice (cutting off its last
// Play, never its one-shots). Silent while the object is inactive or the source
// disabled, and when the engine has no AudioSystem.
class SoundPlayer : public Component {
    STACKYARD_COMPONENT(SoundPlayer)
public:
    AssetRef<SoundClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void PlayOverlapping(const AssetRef<SoundClip>& oneShot, float volumeScale = 1.0f,
                         float pitch = 1.0f);
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnActivate() override;
    void OnDeactivate() override;

    static void Describe(Describer<SoundPlayer>& d) {
        d.Field("clip", &SoundPlayer::clip)
            .Field("volume", &SoundPlayer::volume)
            .Field("loop", &SoundPlayer::loop)
            .Field("playOnAwake", &SoundPlayer::playOnAwake)
            .Field("mute", &SoundPlayer::mute)
            .Operation("Play", &SoundPlayer::Play)
            .Operation("Stop", &SoundPlayer::Stop);
    }

private:
    // The pitch of this play of a clip that rises on quick repeats.
    float RunPitch(const SoundClip& clip);

    SoundMixer::VoiceId voice_ = 0;
    struct Run {
        const SoundClip* clip;
        double last;  // engine time of its last play
        int steps;
    };
    std::vector<Run> runs_;
};

}  // namespace stackyard
