#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundMixer.h"

namespace stackyard::app {

// Sound in a browser: the game's plays go into the same mixer as on the
// desktop, and the page's Web Audio node pulls samples from it (Mix) on the
// page's own thread. Browsers start audio only after a touch or click, so the
// page creates its audio context then; until it pulls, voices run on in game
// time. Muting keeps voices running and sends silence.
class WebAudioBackend : public AudioBackend {
public:
    explicit WebAudioBackend(int sampleRate);

    SoundMixer::VoiceId Play(const PlayRequest& request) override;
    void Stop(SoundMixer::VoiceId voice) override { mixer_.Stop(voice); }
    bool IsPlaying(SoundMixer::VoiceId voice) const override { return mixer_.IsPlaying(voice); }
    void Advance(double frameTime) override;

    // The next `frames` stereo frames, interleaved; the buffer stays valid until the next call.
    const float* Mix(int frames);

    void SetMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }

private:
    SoundMixer mixer_;
    std::vector<float> buffer_;
    bool muted_ = false;
    bool pulled_ = false;  // the page's audio has started
};

}  // namespace stackyard::app
