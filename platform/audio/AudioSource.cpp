/*
 * Starts and stops voices on the backend of the engine's AudioSystem, looked up at each call. Play
 * and PlayOneShot both pass through Ready, which turns away a muted, inactive or soundless
 * request. Only Play stores its voice in voice_, the one Stop and isPlaying act on; 0 there means
 * no voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// The system to play through, with the clip ready; nullptr means stay silent.
AudioSystem* Ready(AudioSource& source, AudioClip* clip) {
    if (!clip || source.mute || !source.isActiveAndEnabled()) {
        return nullptr;
    }
    auto* system = source.engine().FindSystem<AudioSystem>();
    if (!system) {
        return nullptr;
    }
    std::string error;
    const bool ready = clip->EnsureLoaded(&error);
    if (!error.empty()) {
        source.engine().log.Debug(error);
    }
    return ready ? system : nullptr;
}

}  // namespace

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    if (AudioSystem* system = Ready(*this, oneShot.get())) {
        // The three volumes multiply: clip 0.5, source 0.5 and scale 2 give 0.5. The returned
        // voice is dropped, so Stop cannot reach it.
        system->backend().Play({oneShot, oneShot->volume * volume * volumeScale, false, true,
                                gameObject().name, engine().time.time});
    }
}

void AudioSource::Play() {
    // Comes before the Ready check, so the old voice ends even when the new play is refused.
    Stop();
    if (AudioSystem* system = Ready(*this, clip.get())) {
        voice_ = system->backend().Play(
            {clip, clip->volume * volume, loop, false, gameObject().name, engine().time.time});
    }
}

void AudioSource::Stop() {
    if (voice_ == 0) {
        return;
    }
    if (auto* system = engine().FindSystem<AudioSystem>()) {
        system->backend().Stop(voice_);
    }
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (voice_ == 0) {
        return false;
    }
    auto* system = engine().FindSystem<AudioSystem>();
    return system && system->backend().IsPlaying(voice_);
}

void AudioSource::OnActivate() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDeactivate() {
    Stop();  // one-shots already started play out
}

}  // namespace stackyard
