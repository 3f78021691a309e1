#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"

namespace stackyard {

class SoundClip;

// One note of a sequenced clip: sound number `sound` of the clip's `sounds`,
// started `at` seconds into the clip, `semitones` above (below) its own pitch.
struct SoundNote {
    float at = 0.0f;
    int sound = 0;
    float semitones = 0.0f;
    float gain = 1.0f;

    static constexpr std::string_view kStructName = "SoundNote";
    static void Describe(Describer<SoundNote>& d) {
        d.Field("at", &SoundNote::at)
            .Field("sound", &SoundNote::sound)
            .Field("semitones", &SoundNote::semitones)
            .Field("gain", &SoundNote::gain);
    }
};

// A sound loaded from a WAV file: PCM 8/16/24/32-bit or 32-bit float, any rate,
// mono or more channels. Samples are kept as floats -1..1, interleaved.
class SoundClip : public Asset {
    STACKYARD_ASSET(SoundClip)
public:
    // The WAV file: content names it relative to the content folder and the
    // loader fills in where it is on disk (`file`); code may set `file` alone.
    ContentPath path;
    float volume = 1.0f;
    // Or a clip sequenced from short ones: `notes` played from `sounds` into
    // `seconds` of sound (a long music loop from a few kilobytes). Notes that
    // ring past the end go on at the start, so it loops without a seam; gains
    // are relative (the sum is put at full scale). Loading it checks the score
    // and loads the sounds; the mix itself waits until something is to hear it
    // (SamplesToPlay), so a silent run never pays for half a minute of music.
    std::vector<AssetRef<SoundClip>> sounds;
    std::vector<SoundNote> notes;
    float seconds = 0.0f;
    // Played again by the same source within `riseWithin` seconds, a one-shot
    // goes `rise` semitones higher each time, up to `riseMost` (a run of
    // deliveries heard climbing); 0 plays every one at its own pitch.
    float rise = 0.0f;
    float riseWithin = 0.5f;
    float riseMost = 12.0f;

    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, frames * channels; empty for a sequenced clip

    bool sequenced() const { return !notes.empty(); }

    // Reads the file (or sequences the notes). On failure the clip stays empty and the result is
    // one line naming the file (as content wrote it) and what is wrong; empty on success.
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
    size_t frameNumber() const;
    double duration() const;

    // What plays: `samples`, or for a sequenced clip its mix, made the first
    // time it is asked for (SoundPlayer asks on the game's thread as the clip
    // starts, before a device's thread can). Empty until the clip is loaded.
    const std::vector<float>& SamplesToPlay() const;
    // True while a loaded sequenced clip has not been mixed yet.
    bool waitsToMix() const { return mixFrames_ > 0 && mixed_.empty(); }

    static void Describe(Describer<SoundClip>& d) {
        d.Field("path", &SoundClip::path)
            .Field("volume", &SoundClip::volume)
            .Field("sounds", &SoundClip::sounds)
            .Field("notes", &SoundClip::notes)
            .Field("seconds", &SoundClip::seconds)
            .Field("rise", &SoundClip::rise)
            .Field("riseWithin", &SoundClip::riseWithin)
            .Field("riseMost", &SoundClip::riseMost);
    }

private:
    // What is wrong with the notes, or empty.
    std::string CheckNotes() const;
    // Checks the score and loads its sounds: after it the rate and length are known.
    std::string Sequence();
    std::vector<float> MixNotes() const;

    bool loadTried_ = false;
    size_t mixFrames_ = 0;              // a sequenced clip's length, known before its mix
    mutable std::vector<float> mixed_;  // a sequenced clip's mix, made on first use
};

}  // namespace stackyard
