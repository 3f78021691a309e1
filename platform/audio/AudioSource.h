#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Plays clips from its object. PlayOneShot adds a voice each call, so quick
// repeats overlap; Play restarts the source's own voice (cutting off its last
// Play, never its one-shots). Silent while the object is inactive or the source
// disabled, and when the engine has no AudioSystem.
class AudioSource : public Component {
    STACKYARD_COMPONENT(AudioSource)
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnActivate() override;
    void OnDeactivate() override;

    static void Describe(Describer<AudioSource>& d) {
        d.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Operation("Play", &AudioSource::Play)
            .Operation("Stop", &AudioSource::Stop);
    }

private:
    AudioMixer::VoiceId voice_ = 0;
};

}  // namespace stackyard
