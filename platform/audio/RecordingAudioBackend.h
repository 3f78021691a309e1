#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundMixer.h"

namespace stackyard {

// Keeps every request and plays it through a mixer that advances with the
// frame time. With `render` set it also keeps everything heard in `output`, so
// tests can check what sounded; off by default, since a long headless run
// would otherwise grow it without end.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(int sampleRate = 8000, int channels = 1);

    SoundMixer::VoiceId Play(const PlayRequest& request) override;
    void Stop(SoundMixer::VoiceId voice) override { mixer.Stop(voice); }
    bool IsPlaying(SoundMixer::VoiceId voice) const override { return mixer.IsPlaying(voice); }
    void Advance(double frameTime) override;
    bool heard() const override { return render; }

    std::vector<PlayRequest> requests;
    // Off for a long headless run, which would otherwise grow `requests` without end.
    bool keepRequests = true;
    SoundMixer mixer;
    bool render = false;        // keep the rendered samples in `output`
    std::vector<float> output;  // everything rendered so far, interleaved

private:
    double owedFrames_ = 0.0;
};

}  // namespace stackyard
