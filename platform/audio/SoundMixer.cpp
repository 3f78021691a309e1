/*
 * Sums the playing clips into interleaved output frames and holds the result under a ceiling. Play
 * adds a voice with a fractional position in its clip; Mix reads each voice there, adds it to the
 * buffer and advances it, then runs Limit over the finished sum. Skip moves the voices on without
 * output, and both drop one-shots that have reached their end. The limiter's gain carries over
 * from one Mix to the next.
 */
#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundClip.h"

namespace stackyard {

// releaseStep_ is computed from sampleRate_, so sampleRate_ must stay declared before it in the
// class. At 44100 Hz the step is about 1/6615, which closes some 63% of the gap to full gain in
// kRelease seconds.
SoundMixer::SoundMixer(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      releaseStep_(static_cast<float>(1.0 - std::exp(-1.0 / (kRelease * sampleRate_)))) {}

SoundMixer::VoiceId SoundMixer::Play(std::shared_ptr<const SoundClip> clip, float volume, bool loop,
                                     float pitch) {
    // An empty clip must not become a voice: looping, it would make Advance take fmod by zero and
    // turn its position into NaN. The 0 returned is never a voice's id, as nextId_ starts at 1.
    if (!clip || !clip->loaded() || clip->frameNumber() == 0) {
        return 0;
    }
    const VoiceId id = nextId_++;
    // Out-of-range pitches are clamped so a voice neither stalls nor skips whole clips.
    const double rate =
        std::isfinite(pitch) ? std::clamp(static_cast<double>(pitch), 0.25, 4.0) : 1.0;
    voices_.push_back({id, std::move(clip), volume, loop, 0.0, rate});
    return id;
}

void SoundMixer::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SoundMixer::StopAll() {
    voices_.clear();
}

bool SoundMixer::IsPlaying(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void SoundMixer::Advance(Voice& voice, double frames) const {
    voice.position += frames;
    const double length = static_cast<double>(voice.clip->frameNumber());
    if (voice.loop && voice.position >= length) {
        // The remainder keeps the fraction, so the loop stays in time: at length 100, position
        // 100.5 becomes 0.5. It also copes with a Skip spanning several loops.
        voice.position = std::fmod(voice.position, length);
    }
}

void SoundMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t frames = out.size() / static_cast<size_t>(channels_);
    for (Voice& voice : voices_) {
        const SoundClip& clip = *voice.clip;
        const std::vector<float>& samples = clip.SamplesToPlay();
        const size_t length = clip.frameNumber();
        const int clipChannels = clip.channels;
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 1 steps by
        // 0.5, so every other output frame falls halfway between two clip frames.
        const double step = static_cast<double>(clip.sampleRate) / sampleRate_ * voice.pitch;
        auto at = [&](size_t frame, int channel) {
            return samples[frame * static_cast<size_t>(clipChannels) +
                           static_cast<size_t>(channel)];
        };
        for (size_t f = 0; f < frames && voice.position < static_cast<double>(length); ++f) {
            const size_t index = static_cast<size_t>(voice.position);
            const float frac = static_cast<float>(voice.position - static_cast<double>(index));
            size_t next = index + 1;
            if (next >= length) {
                // Past the last frame a loop blends into its first one, while a one-shot holds its
                // last, which keeps the read in bounds.
                next = voice.loop ? 0 : index;
            }
            for (int c = 0; c < channels_; ++c) {
                float sample;
                if (clipChannels == 1) {
                    sample = at(index, 0) + (at(next, 0) - at(index, 0)) * frac;
                } else if (channels_ == 1) {
                    // Down to mono: the average of every clip channel.
                    float sum = 0.0f;
                    for (int k = 0; k < clipChannels; ++k) {
                        sum += at(index, k) + (at(next, k) - at(index, k)) * frac;
                    }
                    sample = sum / static_cast<float>(clipChannels);
                } else {
                    // Output channels beyond the clip's repeat its last one: a stereo clip on four
                    // outputs plays as 0, 1, 1, 1.
                    const int k = std::min(c, clipChannels - 1);
                    sample = at(index, k) + (at(next, k) - at(index, k)) * frac;
                }
                out[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] +=
                    sample * voice.volume;
            }
            Advance(voice, step);
        }
    }
    Limit(out);
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->frameNumber());
    });
}

void SoundMixer::Limit(std::span<float> out) {
    const auto channels = static_cast<size_t>(channels_);
    for (size_t start = 0; start + channels <= out.size(); start += channels) {
        const std::span<float> frame = out.subspan(start, channels);
        float peak = 0.0f;
        for (const float sample : frame) {
            // A NaN from a broken clip must not poison the gain for good.
            peak = std::isfinite(sample) ? std::max(peak, std::abs(sample)) : kCeiling * 4.0f;
        }
        // Recovery comes before the peak test, so a gain that has crept up is cut again on the
        // same frame if it would pass the ceiling. With a peak of 1.78 the gain drops to 0.5.
        gain_ += (1.0f - gain_) * releaseStep_;
        if (peak * gain_ > kCeiling) {
            gain_ = kCeiling / peak;
        }
        for (float& sample : frame) {
            sample = std::isfinite(sample) ? std::clamp(sample * gain_, -kCeiling, kCeiling) : 0.0f;
        }
    }
}

// Output frames are converted to clip frames at the same ratio as in Mix, so voices end after the
// same playing time; the limiter's gain is left alone.
void SoundMixer::Skip(size_t frames) {
    for (Voice& voice : voices_) {
        Advance(voice,
                static_cast<double>(frames) * voice.clip->sampleRate / sampleRate_ * voice.pitch);
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->frameNumber());
    });
}

}  // namespace stackyard
