#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/audio/SoundClip.h"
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
    WavBytes pcm8{.bits = 8, .data = {0, 128, 255}};
    WavBytes pcm16{.data = WavBytes::Pcm16({0.5f, -0.25f})};
    WavBytes pcm24{.channels = 2, .bits = 24, .data = {0, 0, 0x40, 0, 0, 0xC0}};
    WavBytes float32{.format = 3, .bits = 32};
    for (float f : {0.75f, -1.0f}) {
        uint32_t raw;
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
        EXPECT_EQ(clip.samples, c.samples) << c.name;
    }
}

TEST(SoundClipTest, ABadFileIsOneLineNamingItAndLeavesTheClipSilent) {
    struct Case {
        std::function<std::vector<uint8_t>()> bytes;
        std::string error;
    };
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
             bytes.resize(30);  // cut inside the fmt chunk
             return bytes;
         },
         "broken fmt chunk"},
        {[] {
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
    EXPECT_EQ(missing.Load(), "no/such/drop.wav: cannot open the sound file");
}

TEST(SoundClipTest, ASampleCountCutShortByTheFileStillPlaysWhatIsThere) {
    WavBytes wav{.data = WavBytes::Pcm16({0.5f, 0.5f, 0.5f})};
    auto bytes = wav.Bytes();
    bytes.resize(bytes.size() - 3);  // a frame and a half missing
    SoundClip clip;
    EXPECT_EQ(clip.LoadFromMemory(bytes, "cut.wav"), "");
    EXPECT_EQ(clip.frameNumber(), 1u);
}

}  // namespace
}  // namespace stackyard
