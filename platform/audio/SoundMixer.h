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
    // A sum louder than kCeiling is turned down by a limiter (at once on the
    // frame that would pass it, and back up over kRelease seconds), so many
    // overlapping one-shots get quieter together instead of clipping; a sum
    // below it is left as it is.
    void Mix(std::span<float> out);
    // Advances the voices without rendering (headless runs).
    void Skip(size_t frames);

    static constexpr float kCeiling = 0.89f;  // about -1 dB: no sample ever at full scale
    static constexpr double kRelease = 0.15;

    int sampleRate() const { return sampleRate_; }
    // The limiter's gain now: 1 when the last sums stayed below the ceiling.
    float limiterGain() const { return gain_; }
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

    void Limit(std::span<float> out);

    int sampleRate_;
    int channels_;
    float gain_ = 1.0f;
    float releaseStep_;  // the share of the way back to 1 the gain goes each frame
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace stackyard
