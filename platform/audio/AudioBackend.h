#pragma once

#include <memory>
#include <string>

#include "platform/audio/SoundMixer.h"

namespace stackyard {

class SoundClip;

// One sound started by the game.
struct PlayRequest {
    std::shared_ptr<const SoundClip> clip;
    float volume = 1.0f;  // clip volume times source volume times one-shot scale
    bool loop = false;
    bool oneShot = true;
    std::string source;  // the name of the object that played it
    double time = 0.0;   // engine time when it started
    float pitch = 1.0f;  // playback speed: 2 is an octave up and half as long
};

// Where sounds go: the app's device output, or a recording for tests and traces.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual SoundMixer::VoiceId Play(const PlayRequest& request) = 0;
    virtual void Stop(SoundMixer::VoiceId voice) = 0;
    virtual bool IsPlaying(SoundMixer::VoiceId voice) const = 0;
    // Called once a frame with the frame time.
    virtual void Advance(double /*frameTime*/) {}
    // False for a backend that only keeps time (a headless run): what it plays
    // is never rendered, so a clip mixed from notes need never be mixed.
    virtual bool heard() const { return true; }
    // The player's sound switch: muted, voices play on in silence (music and
    // effects alike), so turning sound back on finds the music where it is.
    virtual void SetMuted(bool muted) { muted_ = muted; }
    virtual bool muted() const { return muted_; }

private:
    bool muted_ = false;
};

}  // namespace stackyard
