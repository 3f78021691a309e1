#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"

namespace stackyard {

// A sound loaded from a WAV file: PCM 8/16/24/32-bit or 32-bit float, any rate,
// mono or more channels. Samples are kept as floats -1..1, interleaved.
class SoundClip : public Asset {
    STACKYARD_ASSET(SoundClip)
public:
    // The WAV file: content names it relative to the content folder and the
    // loader fills in where it is on disk (`file`); code may set `file` alone.
    ContentPath path;
    float volume = 1.0f;

    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, frames * channels

    // Reads the file. On failure the clip stays empty and the result is one line
    // naming the file (as content wrote it) and what is wrong; empty on success.
    std::string Load();
    // Parses WAV bytes; `source` names them in the error. A data chunk cut short
    // by the end of the file plays what is there; `missingBytes`, when given,
    // receives how many bytes it lacks (0 when whole, or when its size was left
    // unset by a streaming writer).
    std::string LoadFromMemory(std::span<const uint8_t> bytes, const std::string& source,
                               size_t* missingBytes = nullptr);

    // Loads `path` the first time it is asked; false when the clip has no
    // sound. `error` receives the load error on that first attempt only, so a
    // bad file is reported once however often it is played.
    bool EnsureLoaded(std::string* error);

    // The named file must decode whole, with at least one sample, and stay
    // within the size content files may have.
    void CheckAuthored(AuthoredCheck& check) const override;

    bool loaded() const { return sampleRate > 0 && channels > 0; }
    size_t frameNumber() const { return channels > 0 ? samples.size() / channels : 0; }
    double duration() const;

    static void Describe(Describer<SoundClip>& d) {
        d.Field("path", &SoundClip::path).Field("volume", &SoundClip::volume);
    }

private:
    bool loadTried_ = false;
};

}  // namespace stackyard
