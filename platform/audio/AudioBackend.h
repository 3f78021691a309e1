#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace stackyard {

class AudioClip;

// One sound started by the game.
struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // clip volume times source volume times one-shot scale
    bool loop = false;
    bool oneShot = true;
    std::string source;  // the name of the object that played it
    double time = 0.0;   // engine time when it started
};

// Where sounds go: the app's device output, or a recording for tests and traces.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioMixer::VoiceId Play(const PlayRequest& request) = 0;
    virtual void Stop(AudioMixer::VoiceId voice) = 0;
    virtual bool IsPlaying(AudioMixer::VoiceId voice) const = 0;
    // Called once a frame with the frame time.
    virtual void Advance(double /*deltaTime*/) {}
};

}  // namespace stackyard
