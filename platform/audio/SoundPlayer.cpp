/*
 * Sends a component's clips to the audio backend and keeps track of one voice. Play and
 * PlayOverlapping both ask Ready first, which gives the system or nullptr. Play stores the voice
 * it gets for Stop and isPlaying to use, while PlayOverlapping drops its own.
 */
#include "platform/audio/SoundPlayer.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// The system to play through, with the clip ready; nullptr means stay silent.
AudioSystem* Ready(SoundPlayer& source, SoundClip* clip) {
    if (!clip || source.mute || !source.receivesCalls()) {
        return nullptr;
    }
    auto* system = source.engine().FindSystem<AudioSystem>();
    if (!system) {
        return nullptr;
    }
    std::string error;
    // Comes after the mute and system checks, so a call that stays silent loads nothing.
    const bool ready = clip->EnsureLoaded(&error);
    if (!error.empty()) {
        source.engine().log.Debug(error);
    }
    return ready ? system : nullptr;
}

}  // namespace

void SoundPlayer::PlayOverlapping(const AssetRef<SoundClip>& oneShot, float volumeScale,
                                  float pitch) {
    if (AudioSystem* system = Ready(*this, oneShot.get())) {
        system->backend().Play({oneShot, oneShot->volume * volume * volumeScale, false, true,
                                sceneObject().name, engine().time.time, pitch});
    }
}

void SoundPlayer::Play() {
    // Runs before Ready, so a Play on a muted source still ends the previous voice.
    Stop();
    if (AudioSystem* system = Ready(*this, clip.get())) {
        voice_ = system->backend().Play(
            {clip, clip->volume * volume, loop, false, sceneObject().name, engine().time.time});
    }
}

void SoundPlayer::Stop() {
    if (voice_ == 0) {
        return;
    }
    if (auto* system = engine().FindSystem<AudioSystem>()) {
        system->backend().Stop(voice_);
    }
    voice_ = 0;
}

bool SoundPlayer::isPlaying() const {
    if (voice_ == 0) {
        return false;
    }
    auto* system = engine().FindSystem<AudioSystem>();
    // voice_ keeps its id after the clip has run out, so only the backend can tell.
    return system && system->backend().IsPlaying(voice_);
}

void SoundPlayer::OnActivate() {
    if (playOnAwake) {
        Play();
    }
}

void SoundPlayer::OnDeactivate() {
    Stop();  // one-shots already started play out
}

}  // namespace stackyard
