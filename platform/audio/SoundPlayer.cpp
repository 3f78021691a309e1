/*
 * Turns a component's play requests into calls on the audio system's backend. Both ways of playing
 * pass through Ready, which decides whether to sound at all and gets the clip loaded. Play
 * remembers its voice in voice_ so that Stop and isPlaying can refer to it, while overlapping
 * one-shots are started and let go.
 */
#include "platform/audio/SoundPlayer.h"

#include <algorithm>
#include <cmath>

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
    const bool ready = clip->EnsureLoaded(&error);
    if (!error.empty()) {
        source.engine().log.Debug(error);
    }
    if (!ready) {
        return nullptr;
    }
    // A clip mixed from notes is mixed here, on the game's thread, where a
    // device's thread never waits on it; for a backend nobody hears, never.
    if (system->backend().heard()) {
        clip->SamplesToPlay();
    }
    return system;
}

}  // namespace

void SoundPlayer::PlayOverlapping(const AssetRef<SoundClip>& oneShot, float volumeScale,
                                  float pitch) {
    if (AudioSystem* system = Ready(*this, oneShot.get())) {
        // RunPitch is reached only once Ready has agreed, so a muted or failed play does not count
        // as a step of the run. The returned voice is not kept, which is why Stop cannot cut a
        // one-shot off.
        system->backend().Play({oneShot, oneShot->volume * volume * volumeScale, false, true,
                                sceneObject().name, engine().time.time,
                                pitch * RunPitch(*oneShot)});
    }
}

float SoundPlayer::RunPitch(const SoundClip& clip) {
    if (clip.rise == 0.0f) {
        return 1.0f;
    }
    const double now = engine().time.time;
    auto run =
        std::find_if(runs_.begin(), runs_.end(), [&clip](const Run& r) { return r.clip == &clip; });
    if (run == runs_.end()) {
        // Starting at -1 with the time set to now makes the first play step 0, at the clip's own
        // pitch.
        run = runs_.insert(runs_.end(), {&clip, now, -1});
    }
    // The gap is measured from the previous play, not from the start of the run, so a run lasts as
    // long as each play follows soon enough.
    run->steps = now - run->last <= clip.riseWithin ? run->steps + 1 : 0;
    run->last = now;
    // With rise 2 and riseMost 12 the plays go 0, 2, 4 up to 12 semitones, a pitch of 2, and stay
    // there. A negative rise descends to -riseMost the same way.
    const float semitones = std::clamp(static_cast<float>(run->steps) * clip.rise,
                                       -std::abs(clip.riseMost), std::abs(clip.riseMost));
    return std::exp2(semitones / 12.0f);
}

void SoundPlayer::Play() {
    // Stopping comes before the Ready check, so the old voice ends even when the new play stays
    // silent.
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
    // voice_ is not reset when a clip runs out, so a nonzero id alone does not mean sound; the
    // backend has the answer.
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
