/*
 * Gives a clip its float samples, either decoded from a WAV file or mixed from notes that play
 * other clips. EnsureLoaded runs Load at most once by itself; Load decodes a file at once, but for
 * notes it only checks the score and fixes rate and length through Sequence. The mixing waits
 * until SamplesToPlay is called, so frame count and duration are known before any mix exists.
 * CheckAuthored applies the same note checks and the same decoder to report problems in content.
 */
#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/content/ContentFiles.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {

// WAV numbers are little-endian; building them from bytes works at any alignment and on any host
// byte order.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more would
    // not fit a signed int when moved up 24 bits.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr size_t kUnsetSize = 0xFFFFFFFF;

// The fmt chunk's fields as read. blockAlign is the bytes of one frame over all channels, so
// 16-bit stereo has 4.
struct Format {
    uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Integer samples are divided by half their range, so 16-bit -32768 becomes -1 and 16384 becomes
// 0.5. Float samples pass through unscaled. The format must have been accepted by LoadFromMemory,
// because the default case reads four bytes for whatever depth is left.
float Sample(const uint8_t* p, const Format& format) {
    if (format.code == kFloat) {
        if (format.bits == 64) {
            double value;
            // Copied rather than cast, since the sample may lie at an address not aligned for a
            // double.
            std::memcpy(&value, p, sizeof value);
            return static_cast<float>(value);
        }
        float value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    switch (format.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 192 becomes
            // 0.5.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24: {
            int32_t value = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign from bit 23: 0xFFFFFF is 16777215, and taking off 16777216 gives
            // -1.
            if (value & 0x800000) {
                value -= 0x1000000;
            }
            return static_cast<float>(value) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

}  // namespace

double SoundClip::duration() const {
    return sampleRate > 0 ? static_cast<double>(frameNumber()) / sampleRate : 0.0;
}

// Long enough for any music loop, short enough that a typo can't ask for gigabytes.
constexpr float kMostSequencedSeconds = 300.0f;

// Returns the first problem found, or an empty string when the score can be played. Sequence and
// CheckAuthored both rely on it, so a rule added here holds for loading and for content checks.
std::string SoundClip::CheckNotes() const {
    // The range is tested as a negated "inside", so a NaN fails too; the limits on each note below
    // are written the same way.
    if (!(seconds > 0.0f && seconds <= kMostSequencedSeconds)) {
        return "seconds must be above 0 and at most " +
               std::to_string(static_cast<int>(kMostSequencedSeconds)) + " for a clip with notes";
    }
    if (!(path.path.empty() && path.file.empty())) {
        return "a clip with notes plays them, not a file: leave out \"path\"";
    }
    for (size_t i = 0; i < notes.size(); ++i) {
        const SoundNote& note = notes[i];
        const std::string where = "notes/" + std::to_string(i) + ": ";
        // An empty entry in sounds is refused only when a note refers to it.
        if (note.sound < 0 || static_cast<size_t>(note.sound) >= sounds.size() ||
            !sounds[static_cast<size_t>(note.sound)]) {
            return where + "sound " + std::to_string(note.sound) + " is not one of the " +
                   std::to_string(sounds.size()) + " sounds";
        }
        if (sounds[static_cast<size_t>(note.sound)]->sequenced()) {
            return where + "sound " + std::to_string(note.sound) +
                   " has notes of its own; a clip sequences sounds from files";
        }
        if (!(note.at >= 0.0f && note.at < seconds)) {
            return where + "at must lie within the clip's seconds";
        }
        if (!(std::abs(note.semitones) <= 36.0f) || !(note.gain >= 0.0f && note.gain <= 4.0f)) {
            return where + "semitones must lie within -36..36 and gain within 0..4";
        }
    }
    return {};
}

// Prepares a clip with notes without mixing it. The old state is cleared first and rate, length
// and channels are set last, so a failure leaves the clip with no frames.
std::string SoundClip::Sequence() {
    sampleRate = channels = 0;
    samples.clear();
    mixFrames_ = 0;
    mixed_.clear();
    if (std::string problem = CheckNotes(); !problem.empty()) {
        return name + ": " + problem;
    }
    int rate = 0;
    for (const AssetRef<SoundClip>& sound : sounds) {
        if (!sound) {
            continue;  // no note plays it (checked above)
        }
        // A sequenced sound would sequence again, maybe this very clip: sounds are files.
        std::string error;
        if (sound->sequenced() || !sound->EnsureLoaded(&error)) {
            return name + ": sound \"" + sound->name + "\" can't be played" +
                   (sound->sequenced() ? " (it has notes of its own)" : "") +
                   (error.empty() ? "" : " (" + error + ")");
        }
        // The mix runs at the highest rate among the listed sounds, whether or not a note uses
        // them: 22050 and 44100 give 44100.
        rate = std::max(rate, sound->sampleRate);
    }
    // A tiny length can round to nothing: 0.00001 seconds at 44100 is 0.44 frames, which becomes 0
    // and is refused.
    const auto length = static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
    if (length == 0) {
        return name + ": seconds is too short to hold a sample";
    }
    mixFrames_ = length;
    sampleRate = rate;
    channels = 1;
    return {};
}

size_t SoundClip::frameNumber() const {
    // Also keeps the division below from dividing by zero on a clip that has not been loaded.
    if (channels <= 0) {
        return 0;
    }
    return sequenced() ? mixFrames_ : samples.size() / static_cast<size_t>(channels);
}

const std::vector<float>& SoundClip::SamplesToPlay() const {
    if (!sequenced()) {
        return samples;
    }
    // The mix is made on demand inside a const call and kept in mixed_ for later calls. When the
    // score did not load, the caller gets mixed_ without a mix being made.
    if (waitsToMix() && loaded()) {
        mixed_ = MixNotes();
    }
    return mixed_;
}

// The score as Sequence found it: every sound loaded, the rate and length set.
std::vector<float> SoundClip::MixNotes() const {
    const int rate = sampleRate;
    const size_t length = mixFrames_;
    // Each sound once in mono (the average of its channels).
    std::vector<std::vector<float>> mono(sounds.size());
    for (size_t k = 0; k < sounds.size(); ++k) {
        // Empty entries keep an empty mono buffer, so the indices in mono still match those in
        // sounds and the notes.
        if (const SoundClip* sound = sounds[k].get()) {
            const auto soundChannels = static_cast<size_t>(sound->channels);
            mono[k].resize(sound->frameNumber());
            for (size_t f = 0; f < mono[k].size(); ++f) {
                float sum = 0.0f;
                for (size_t c = 0; c < soundChannels; ++c) {
                    sum += sound->samples[f * soundChannels + c];
                }
                mono[k][f] = sum / static_cast<float>(soundChannels);
            }
        }
    }
    std::vector<float> mixed(length, 0.0f);
    for (const SoundNote& note : notes) {
        const auto k = static_cast<size_t>(note.sound);
        const std::vector<float>& sound = mono[k];
        // Sound frames a mixed frame: its own rate against the mix's, times the pitch.
        const double step = static_cast<double>(sounds[k]->sampleRate) / rate *
                            std::exp2(static_cast<double>(note.semitones) / 12.0);
        // Rounding can land one past the end: at 0.99999 in a one-second clip at 8000, 7999.92
        // becomes 8000, and the remainder brings it back to frame 0.
        size_t out = static_cast<size_t>(std::lround(static_cast<double>(note.at) * rate)) % length;
        // Plain pointers: this runs for every note of a half-minute loop, in
        // unoptimised test builds too.
        const float* from = sound.data();
        const size_t frames = sound.size();
        float* into = mixed.data();
        const float gain = note.gain;
        // Steps through the sound by linear interpolation: position 2.25 takes three quarters of
        // frame 2 and one quarter of frame 3. A 22050 sound in a 44100 mix, raised 12 semitones,
        // has a step of 0.5 * 2 = 1. The last frame has no successor and is blended with itself.
        for (double position = 0.0; position < static_cast<double>(frames); position += step) {
            const auto index = static_cast<size_t>(position);
            const float frac = static_cast<float>(position - static_cast<double>(index));
            const float here = from[index];
            const float next = index + 1 < frames ? from[index + 1] : here;
            into[out] += (here + (next - here) * frac) * gain;
            // A sound that rings past the end carries on at the start, so its tail is heard across
            // the seam when the clip loops.
            if (++out == length) {
                out = 0;
            }
        }
    }
    // Gains are relative: the loudest sample is put at full scale, as the
    // sound files are, and the clip's volume sets how loud it plays.
    float peak = 0.0f;
    for (const float sample : mixed) {
        peak = std::max(peak, std::abs(sample));
    }
    // A silent mix is left alone, as dividing by a zero peak would fill it with NaN. With a peak
    // of 2.5, a sample of 0.5 becomes 0.2.
    if (peak > 0.0f) {
        for (float& sample : mixed) {
            sample /= peak;
        }
    }
    return mixed;
}

std::string SoundClip::Load() {
    if (sequenced()) {
        return Sequence();
    }
    // Messages prefer path.path, while opening prefers path.file; each falls back to the other
    // when its own choice is empty.
    const std::string& shown = path.path.empty() ? path.file : path.path;
    std::ifstream file(path.file.empty() ? path.path : path.file, std::ios::binary);
    if (!file) {
        sampleRate = channels = 0;
        samples.clear();
        return shown + ": cannot open the sound file";
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return LoadFromMemory(bytes, shown);
}

void SoundClip::CheckAuthored(AuthoredCheck& check) const {
    if (sequenced()) {
        if (std::string problem = CheckNotes(); !problem.empty()) {
            check.Error(problem);
        }
        return;  // its sounds are checked as assets of their own
    }
    if (path.file.empty()) {
        return;  // no sound named: the clip stays silent
    }
    const std::string& shown = path.path.empty() ? path.file : path.path;
    std::string problem;
    const auto bytes = ReadDataFile(path.file, problem);
    if (!bytes) {
        check.Error(shown + ": " + problem);
        return;
    }
    // Decoded into a scratch clip, so the check leaves this clip's own samples and load state as
    // they were.
    SoundClip decoded;
    // LoadFromMemory accepts a shortened data chunk and plays what is there, so only this count
    // reveals the loss.
    size_t missing = 0;
    if (std::string error = decoded.LoadFromMemory(*bytes, shown, &missing); !error.empty()) {
        check.Error(error);
    } else if (missing > 0) {
        check.Error(shown + ": cut short: its data chunk lacks " + std::to_string(missing) +
                    " of its bytes");
    } else if (decoded.samples.empty()) {
        check.Error(shown + ": holds no samples");
    }
}

// Loads on first need and tells whether there is something to play. After a failed try loadTried_
// blocks another, so the error text is filled in only by the call that made the attempt; later
// calls just return false. A clip with neither notes nor a path is not tried, and a file without a
// single frame also gives false.
bool SoundClip::EnsureLoaded(std::string* error) {
    if (!loaded() && !loadTried_ && (sequenced() || !(path.path.empty() && path.file.empty()))) {
        loadTried_ = true;
        std::string problem = Load();
        if (!problem.empty() && error) {
            *error = std::move(problem);
        }
    }
    return loaded() && frameNumber() > 0;
}

// Walks the chunks first and judges the format afterwards, so fmt and data may come in either
// order and unknown chunks are passed over. Rate and channels are set only at the end, so any
// failure leaves the clip empty.
std::string SoundClip::LoadFromMemory(std::span<const uint8_t> bytes, const std::string& source,
                                      size_t* missingBytes) {
    sampleRate = channels = 0;
    samples.clear();
    if (missingBytes) {
        *missingBytes = 0;
    }
    auto fail = [&](const std::string& problem) { return source + ": " + problem; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a WAV file (no RIFF/WAVE header)");
    }

    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + offset;
        const std::string id(reinterpret_cast<const char*>(header), 4);
        const size_t size = U32(header + 4);
        const size_t body = offset + 8;
        // The loop condition guarantees that body is not past the end, so this subtraction cannot
        // wrap.
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available) {
                return fail("broken fmt chunk");
            }
            const uint8_t* p = bytes.data() + body;
            // The four bytes at offset 8 hold the byte rate, which is skipped because nothing here
            // uses it.
            Format f{U16(p), U16(p + 2), static_cast<int>(U32(p + 4)), U16(p + 12), U16(p + 14)};
            if (f.code == kExtensible) {
                // The sub-format code sits at offset 24, beyond the 16 bytes that a plain fmt
                // chunk must have.
                if (size < 40) {
                    return fail("broken fmt chunk");
                }
                f.code = U16(p + 24);  // the sub-format GUID starts with the real code
            }
            format = f;
        } else if (id == "data") {
            // Streaming writers leave the size unset; take what is there.
            data = bytes.subspan(body, std::min(size, available));
            haveData = true;
            // An unset size says nothing about the real length, so it is not reported as missing
            // bytes.
            if (missingBytes && size > available && size != kUnsetSize) {
                *missingBytes = size - available;
            }
        }
        // A chunk that claims more than remains has to be the last one, as no next header can be
        // found after it.
        if (size > available) {
            break;
        }
        // A chunk of 5 bytes moves the offset on by 8 + 5 + 1 = 14.
        offset = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) {
        return fail("no fmt chunk");
    }
    if (!haveData) {
        return fail("no data chunk");
    }
    const Format& f = *format;
    const bool pcm =
        f.code == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floating = f.code == kFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !floating) {
        return fail("unsupported sample format " + std::to_string(f.code) + " with " +
                    std::to_string(f.bits) + " bits (expected 8/16/24/32-bit PCM or float)");
    }
    if (f.channels < 1 || f.channels > 8) {
        return fail("unsupported channel count " + std::to_string(f.channels));
    }
    // A rate too large for int has turned negative in the cast, and the lower bound rejects it.
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        return fail("unsupported sample rate " + std::to_string(f.sampleRate));
    }
    const int bytesPerSample = f.bits / 8;
    // Decoding below steps by bytesPerSample alone, which is right only if frames have no padding.
    // Together with the channel and bit checks this also makes blockAlign nonzero for the
    // division.
    if (f.blockAlign != f.channels * bytesPerSample) {
        return fail("block size " + std::to_string(f.blockAlign) + " does not match " +
                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                    " bits");
    }
    // Bytes short of a whole frame are dropped: 10 bytes in blocks of 4 give 2 frames.
    const size_t frames = data.size() / static_cast<size_t>(f.blockAlign);
    samples.resize(frames * static_cast<size_t>(f.channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = Sample(data.data() + i * static_cast<size_t>(bytesPerSample), f);
    }
    sampleRate = f.sampleRate;
    channels = f.channels;
    return {};
}

}  // namespace stackyard
