/*
 * Checks how sound clips get their samples, either by decoding WAV bytes or by mixing a score of
 * notes from other clips. The WAV tests build files in memory with WavBytes, bend one thing at a
 * time and compare the decoded floats or the error line. The score tests use Ramp sounds at ten
 * frames a second, so each mixed frame can be worked out by hand. Loading a score does not mix it;
 * that waits until SamplesToPlay is called. A clip that fails to load gives its error as text and
 * holds no samples.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/audio/SoundClip.h"
#include "platform/scene/AuthoredCheck.h"
#include "tests/platform/audio/WavBytes.h"

namespace stackyard {
namespace {

TEST(SoundClipTest, ReadsEverySupportedSampleFormat) {
    struct Case {
        const char* name;
        WavBytes wav;
        int channels;
        std::vector<float> samples;
    };
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes (255 - 128)
    // / 128.
    WavBytes pcm8{.bits = 8, .data = {0, 128, 255}};
    // Writing scales by 32767 and drops the fraction, while reading divides by 32768. So 0.5 is
    // stored as 16383 and does not come back as exactly 0.5.
    WavBytes pcm16{.data = WavBytes::Pcm16({0.5f, -0.25f})};
    // Three bytes a sample, lowest first: 0x400000 out of 0x800000 is 0.5, and 0xC00000 is
    // negative, giving -0.5.
    WavBytes pcm24{.channels = 2, .bits = 24, .data = {0, 0, 0x40, 0, 0, 0xC0}};
    // Format 3 is the WAV tag for floating point samples; 1 is PCM.
    WavBytes float32{.format = 3, .bits = 32};
    for (float f : {0.75f, -1.0f}) {
        uint32_t raw;
        // Copies the bits of the float; a cast would turn 0.75 into the integer 0.
        std::memcpy(&raw, &f, 4);
        WavBytes::Put32(float32.data, raw);
    }
    WavBytes extensible = pcm16;
    extensible.extensible = true;
    // An odd-sized chunk before the samples must be skipped with its pad byte.
    WavBytes padded = pcm16;
    WavBytes::Chunk(padded.before, "LIST", {'a', 'b', 'c'});

    const Case cases[] = {
        {"8-bit", pcm8, 1, {-1.0f, 0.0f, 127.0f / 128.0f}},
        {"16-bit", pcm16, 1, {16383.0f / 32768.0f, -8191.0f / 32768.0f}},
        {"24-bit stereo", pcm24, 2, {0.5f, -0.5f}},
        {"float", float32, 1, {0.75f, -1.0f}},
        {"extensible", extensible, 1, {16383.0f / 32768.0f, -8191.0f / 32768.0f}},
        {"padded chunk", padded, 1, {16383.0f / 32768.0f, -8191.0f / 32768.0f}},
    };
    for (const Case& c : cases) {
        SoundClip clip;
        EXPECT_EQ(clip.LoadFromMemory(c.wav.Bytes(), "pop.wav"), "") << c.name;
        EXPECT_EQ(clip.channels, c.channels) << c.name;
        EXPECT_EQ(clip.sampleRate, 8000) << c.name;
        // Exact comparison works because the divisors are powers of two, so these fractions fit a
        // float without rounding.
        EXPECT_EQ(clip.samples, c.samples) << c.name;
    }
}

TEST(SoundClipTest, ABadFileIsOneLineNamingItAndLeavesTheClipSilent) {
    struct Case {
        std::function<std::vector<uint8_t>()> bytes;
        std::string error;
    };
    // Starts from a valid one-sample file and applies a single change, so the expected error can
    // come only from that change. The file is built when the case runs, not when the table is
    // made.
    auto with = [](std::function<void(WavBytes&)> change) {
        return [change] {
            WavBytes wav{.data = WavBytes::Pcm16({0.1f})};
            change(wav);
            return wav.Bytes();
        };
    };
    const Case cases[] = {
        {[] { return std::vector<uint8_t>{}; }, "not a WAV file (no RIFF/WAVE header)"},
        {[] { return std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}; },
         "not a WAV file (no RIFF/WAVE header)"},
        {with([](WavBytes& w) { w.format = 2; }),
         "unsupported sample format 2 with 16 bits (expected 8/16/24/32-bit PCM or float)"},
        {with([](WavBytes& w) { w.bits = 12; }),
         "unsupported sample format 1 with 12 bits (expected 8/16/24/32-bit PCM or float)"},
        {with([](WavBytes& w) { w.channels = 0; }), "unsupported channel count 0"},
        {with([](WavBytes& w) { w.sampleRate = 0; }), "unsupported sample rate 0"},
        {with([](WavBytes& w) { w.blockAlign = 3; }),
         "block size 3 does not match 1 channels of 16 bits"},
        {[] {
             auto bytes = WavBytes{.data = WavBytes::Pcm16({0.1f})}.Bytes();
             // The RIFF header takes 12 bytes and the chunk header 8, so only 10 bytes of the
             // format fields are left.
             bytes.resize(30);  // cut inside the fmt chunk
             return bytes;
         },
         "broken fmt chunk"},
        {[] {
             // The samples follow the RIFF header directly, with nothing before them to say how to
             // read them.
             std::vector<uint8_t> bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
             WavBytes::Chunk(bytes, "data", {0, 0});
             return bytes;
         },
         "no fmt chunk"},
        {[] {
             auto bytes = WavBytes{}.Bytes();
             bytes.resize(bytes.size() - 8);  // drop the (empty) data chunk
             return bytes;
         },
         "no data chunk"},
    };
    for (const Case& c : cases) {
        SoundClip clip;
        EXPECT_EQ(clip.LoadFromMemory(c.bytes(), "sounds/pop.wav"), "sounds/pop.wav: " + c.error);
        EXPECT_FALSE(clip.loaded());
        EXPECT_TRUE(clip.samples.empty());
    }

    SoundClip missing;
    missing.path.file = "no/such/drop.wav";
    // The line names the path that was asked for, in the same form as the errors of a file that
    // could be read.
    EXPECT_EQ(missing.Load(), "no/such/drop.wav: cannot open the sound file");
}

TEST(SoundClipTest, ASampleCountCutShortByTheFileStillPlaysWhatIsThere) {
    WavBytes wav{.data = WavBytes::Pcm16({0.5f, 0.5f, 0.5f})};
    auto bytes = wav.Bytes();
    // Three mono 16-bit frames take 6 bytes, and 3 are left. That is one whole frame and half of
    // another, and the half is dropped.
    bytes.resize(bytes.size() - 3);  // a frame and a half missing
    SoundClip clip;
    EXPECT_EQ(clip.LoadFromMemory(bytes, "cut.wav"), "");
    EXPECT_EQ(clip.frameNumber(), 1u);
}

// A one-note sound already in memory: `frames` samples of a ramp 0, 1, 2...
// scaled down, at `rate`.
AssetRef<SoundClip> Ramp(int rate, size_t frames) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = "ramp";
    clip->sampleRate = rate;
    clip->channels = 1;
    for (size_t i = 0; i < frames; ++i) {
        // Counting from i + 1 makes the first sample 0.01 and not silence, so the frame where a
        // note begins can be seen in the mix.
        clip->samples.push_back(static_cast<float>(i + 1) / 100.0f);
    }
    return clip;
}

TEST(AudioClipTest, NotesAreSequencedIntoOneLoopThatWrapsAroundAndIsPutAtFullScale) {
    SoundClip music;
    music.name = "Music";
    music.sounds = {Ramp(10, 4)};
    music.seconds = 1.0f;  // ten frames
    music.notes = {{.at = 0.2f, .sound = 0, .semitones = 0.0f, .gain = 1.0f},
                   {.at = 0.8f, .sound = 0, .semitones = 12.0f, .gain = 2.0f}};  // twice as fast
    ASSERT_TRUE(music.EnsureLoaded(nullptr));
    EXPECT_EQ(music.sampleRate, 10);
    EXPECT_EQ(music.channels, 1);
    // Its length is known before anything is mixed.
    EXPECT_EQ(music.frameNumber(), 10u);
    EXPECT_TRUE(music.waitsToMix());
    // 0.01..0.04 from frame 2; the octave up plays every other sample (0.01, 0.03)
    // from frame 8, at twice the gain: 0.02, 0.06; the loudest becomes 1.
    const std::vector<float> expected = {0, 0, 0.01f, 0.02f, 0.03f, 0.04f, 0, 0, 0.02f, 0.06f};
    // This call does the mixing, which is why waitsToMix turns false right after it.
    const std::vector<float>& mixed = music.SamplesToPlay();
    EXPECT_FALSE(music.waitsToMix());
    ASSERT_EQ(mixed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Dividing by the peak of 0.06 puts the last frame at 1 and the first sounding one, 0.01,
        // at about 0.167.
        EXPECT_NEAR(mixed[i], expected[i] / 0.06f, 1e-5) << i;
    }

    // A note ringing past the end goes on at the start; loading again mixes the new score.
    music.notes = {{.at = 0.9f, .sound = 0}};
    // The note starts at frame 9 with 0.01 and goes on with 0.02, 0.03 and 0.04 in frames 0 to 2.
    // Over the peak of 0.04 that gives 0.25, then 0.5, 0.75 and 1.
    ASSERT_EQ(music.Load(), "");
    const std::vector<float>& wrapped = music.SamplesToPlay();
    ASSERT_EQ(wrapped.size(), 10u);
    EXPECT_NEAR(wrapped[9], 0.25f, 1e-5);
    EXPECT_NEAR(wrapped[0], 0.5f, 1e-5);
    EXPECT_NEAR(wrapped[2], 1.0f, 1e-5);
}

TEST(AudioClipTest, ABadScoreIsNamedAndLeavesTheClipSilent) {
    // A clip that is valid by itself but has notes, used to show that a score cannot be built from
    // another score.
    auto sequenced = std::make_shared<SoundClip>();
    sequenced->notes = {{}};
    sequenced->sounds = {Ramp(10, 4)};
    sequenced->seconds = 1.0f;
    struct Case {
        const char* name;
        std::function<void(SoundClip&)> change;
        std::string error;
    };
    // Each change breaks one rule of a score that is otherwise good. A note at 1.0 in a clip of
    // 1.0 seconds is already outside, since the end is not part of the loop.
    const Case cases[] = {
        {"no length", [](SoundClip& c) { c.seconds = 0; },
         "seconds must be above 0 and at most 300 for a clip with notes"},
        {"a note past the end", [](SoundClip& c) { c.notes[0].at = 1.0f; },
         "notes/0: at must lie within the clip's seconds"},
        {"a sound it does not have", [](SoundClip& c) { c.notes[0].sound = 1; },
         "notes/0: sound 1 is not one of the 1 sounds"},
        {"a missing sound", [](SoundClip& c) { c.sounds[0] = nullptr; },
         "notes/0: sound 0 is not one of the 1 sounds"},
        {"a sequenced sound", [&](SoundClip& c) { c.sounds[0] = sequenced; },
         "notes/0: sound 0 has notes of its own; a clip sequences sounds from files"},
        {"five octaves down", [](SoundClip& c) { c.notes[0].semitones = -60; },
         "notes/0: semitones must lie within -36..36 and gain within 0..4"},
        {"a file as well", [](SoundClip& c) { c.path.path = "audio/music.wav"; },
         "a clip with notes plays them, not a file: leave out \"path\""},
    };
    for (const Case& c : cases) {
        SoundClip clip;
        clip.name = "Music";
        clip.sounds = {Ramp(10, 4)};
        clip.notes = {{.at = 0.5f}};
        clip.seconds = 1.0f;
        c.change(clip);
        AuthoredCheck check;
        clip.CheckAuthored(check);
        // Comparing the whole list shows that one mistake gives one line and sets off no others.
        EXPECT_EQ(check.errors(), std::vector<std::string>{c.error}) << c.name;
        EXPECT_EQ(clip.Load(), "Music: " + c.error) << c.name;
        EXPECT_FALSE(clip.loaded()) << c.name;
        // Asking a clip that failed to load for its samples must give an empty list, not a mix of
        // the notes that were good.
        EXPECT_TRUE(clip.SamplesToPlay().empty()) << c.name;
    }
}

}  // namespace
}  // namespace stackyard
