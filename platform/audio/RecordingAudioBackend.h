#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace stackyard {

// Keeps every request and plays them through a mixer that advances with the
// frame time and renders into `output`, so tests can check what was heard.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(int sampleRate = 8000, int channels = 1);

    AudioMixer::VoiceId Play(const PlayRequest& request) override;
    void Stop(AudioMixer::VoiceId voice) override { mixer.Stop(voice); }
    bool IsPlaying(AudioMixer::VoiceId voice) const override { return mixer.IsPlaying(voice); }
    void Advance(double deltaTime) override;

    std::vector<PlayRequest> requests;
    AudioMixer mixer;
    bool render = true;         // false: only advance the voices
    std::vector<float> output;  // everything rendered so far, interleaved

private:
    double owedFrames_ = 0.0;
};

}  // namespace stackyard
