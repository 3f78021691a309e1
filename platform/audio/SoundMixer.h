#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace stackyard {

class SoundClip;

// Concurrent voices summed into one output stream. Every Play adds a voice, so
// one-shots overlap instead of cutting each other off; a voice ends when its
// clip does (or when stopped), unless it loops. Clips of another rate are
// resampled linearly, and a pitch above 1 plays a voice faster (and higher);
// mono clips play on every output channel. Not thread-safe:
// an output device thread must lock around it.
class SoundMixer {
public:
    SoundMixer(int sampleRate = 44100, int channels = 2);

    using VoiceId = uint64_t;
    VoiceId Play(std::shared_ptr<const SoundClip> clip, float volume, bool loop = false,
                 float pitch = 1.0f);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;

    // Renders the next frames (out.size() / channels) and advances the voices.
    // The sum is clamped to -1..1.
    void Mix(std::span<float> out);
    // Advances the voices without rendering (headless runs).
    void Skip(size_t frames);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SoundClip> clip;
        float volume;
        bool loop;
        double position;  // in clip frames
        double pitch;     // clip frames advanced per output frame, before resampling
    };
    void Advance(Voice& voice, double frames) const;

    int sampleRate_;
    int channels_;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace stackyard
