#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Engine.h"
#include "tests/platform/TempDir.h"
#include "tests/platform/audio/WavBytes.h"

namespace stackyard {
namespace {

// A clip of `frames` samples of `level` at the recording rate (8000 Hz).
std::shared_ptr<SoundClip> Tone(float level, size_t frames, const std::string& name) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = 8000;
    clip->channels = 1;
    clip->samples.assign(frames, level);
    return clip;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest()
        : system(engine.AddSystem<AudioSystem>()),
          recording(*system.recording()),
          player(engine.scene.CreateObject("LevelManager").AttachComponent<SoundPlayer>()) {
        engine.SetFixedFrameTime(0.01);  // 80 samples a frame
        recording.render = true;
    }
    float At(double seconds) const {
        return recording.output.at(static_cast<size_t>(seconds * 8000));
    }
    Engine engine;
    AudioSystem& system;
    RecordingAudioBackend& recording;
    SoundPlayer& player;
};

TEST_F(SoundPlayerTest, APitchedOneShotPlaysFasterAndAnOutOfRangeOneIsClamped) {
    auto tone = Tone(0.25f, 800, "collect");  // 0.1 s at pitch 1
    player.PlayOverlapping(tone, 1.0f, 2.0f);
    engine.RunFrames(6);
    EXPECT_FLOAT_EQ(At(0.045), 0.25f);
    EXPECT_FLOAT_EQ(At(0.055), 0.0f);  // over after half the time
    EXPECT_EQ(recording.mixer.voiceCount(), 0u);

    player.PlayOverlapping(tone, 1.0f, 0.0f);  // would never end: a quarter speed at most
    engine.RunFrames(39);
    EXPECT_EQ(recording.mixer.voiceCount(), 1u);
    engine.RunFrames(2);
    EXPECT_EQ(recording.mixer.voiceCount(), 0u);
}

TEST_F(SoundPlayerTest, OneShotsOverlapInsteadOfCuttingEachOtherOff) {
    auto collect = Tone(0.25f, 800, "collect");  // 0.1 s
    player.PlayOverlapping(collect);
    engine.RunFrames(5);
    player.PlayOverlapping(collect, 2.0f);  // a second pick-up half-way through the first
    engine.RunFrames(10);

    ASSERT_EQ(recording.requests.size(), 2u);
    EXPECT_EQ(recording.requests[1].volume, 2.0f);
    EXPECT_EQ(recording.requests[1].source, "LevelManager");
    EXPECT_FLOAT_EQ(At(0.02), 0.25f);  // first alone
    EXPECT_FLOAT_EQ(At(0.07), 0.75f);  // both sounding
    EXPECT_FLOAT_EQ(At(0.12), 0.5f);   // the first has ended, the second goes on
    EXPECT_FLOAT_EQ(At(0.149), 0.5f);
    EXPECT_EQ(recording.mixer.voiceCount(), 0u);  // both ended
}

TEST_F(SoundPlayerTest, AClipThatRisesClimbsOnQuickRepeatsUpToItsMostAndStartsOverAfterAPause) {
    auto drop = Tone(0.25f, 80, "drop");
    drop->rise = 2.0f;
    drop->riseWithin = 0.3f;
    drop->riseMost = 5.0f;
    auto plain = Tone(0.25f, 80, "collect");
    for (int i = 0; i < 4; ++i) {
        player.PlayOverlapping(drop, 1.0f, i == 3 ? 2.0f : 1.0f);  // the caller's pitch on top
        player.PlayOverlapping(plain);
        engine.RunFrames(20);  // 0.2 s apart
    }
    engine.RunFrames(40);  // a pause longer than riseWithin
    player.PlayOverlapping(drop);
    std::vector<float> drops, plains;
    for (const PlayRequest& r : recording.requests) {
        (r.clip == drop ? drops : plains).push_back(r.pitch);
    }
    const float step = std::exp2(2.0f / 12.0f);
    EXPECT_FLOAT_EQ(drops[0], 1.0f);
    EXPECT_FLOAT_EQ(drops[1], step);
    EXPECT_FLOAT_EQ(drops[2], step * step);
    EXPECT_FLOAT_EQ(drops[3], 2.0f * std::exp2(5.0f / 12.0f)) << "capped at riseMost";
    EXPECT_FLOAT_EQ(drops[4], 1.0f);
    EXPECT_EQ(plains, std::vector<float>(4, 1.0f)) << "a clip without rise keeps its pitch";
}

TEST_F(SoundPlayerTest, PlayRestartsOnlyThePlayersOwnVoice) {
    player.clip = Tone(0.1f, 8000, "music");
    player.loop = true;
    player.Play();
    player.PlayOverlapping(Tone(0.1f, 8000, "drop"));
    engine.RunFrame();
    player.Play();
    engine.RunFrame();
    EXPECT_EQ(recording.mixer.voiceCount(), 2u);  // the new music voice and the one-shot
    EXPECT_TRUE(player.isPlaying());
    player.sceneObject().SetActiveFlag(false);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(recording.mixer.voiceCount(), 1u);  // the one-shot plays out

    player.PlayOverlapping(Tone(0.1f, 80, "pop"));  // an inactive player is silent
    EXPECT_EQ(recording.requests.size(), 3u);
}

TEST_F(SoundPlayerTest, AClipLoadsFromItsFileOnFirstPlayAndABadFileIsReportedOnce) {
    test::TempDir dir;
    const std::string good = (dir.Path() / "pop.wav").string();
    const std::string bad = (dir.Path() / "bad.wav").string();
    const auto bytes = WavBytes{.data = WavBytes::Pcm16({0.5f, 0.5f})}.Bytes();
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(bad) << "not a sound";

    auto clip = std::make_shared<SoundClip>();
    clip->path.file = good;
    player.PlayOverlapping(clip);
    EXPECT_TRUE(clip->loaded());

    auto broken = std::make_shared<SoundClip>();
    broken->path = {"audio/bad.wav", bad};  // as the content loader fills it
    player.PlayOverlapping(broken);
    player.PlayOverlapping(broken);
    EXPECT_EQ(recording.requests.size(), 1u);
    EXPECT_EQ(engine.log.Lines(),
              std::vector<std::string>{"audio/bad.wav: not a WAV file (no RIFF/WAVE header)"});
}

TEST(AudioMixerTest, ResamplesAndMixesDown) {
    SoundMixer mixer(8000, 1);
    auto stereo = std::make_shared<SoundClip>();
    stereo->sampleRate = 4000;  // half the output rate: every sample lasts two
    stereo->channels = 2;
    stereo->samples = {1.0f, 0.0f, 0.0f, 0.0f};  // left 1 then 0, right silent
    mixer.Play(stereo, 1.0f);
    std::vector<float> out(4);
    mixer.Mix(out);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.25f, 0.0f, 0.0f}));
}

TEST(AudioMixerTest, TheLimiterKeepsALoudSumUnderTheCeilingAndLetsGoAfterwards) {
    SoundMixer mixer(8000, 2);
    // Four loud voices at once (a sum of 2.4), then a quiet tail of one voice.
    for (int i = 0; i < 4; ++i) {
        mixer.Play(Tone(0.6f, 800, "loud"), 1.0f);
    }
    mixer.Play(Tone(0.3f, 8000, "tail"), 1.0f);
    std::vector<float> out(2 * 8000);
    mixer.Mix(out);
    const float loudest = *std::max_element(out.begin(), out.end());
    EXPECT_LE(loudest, SoundMixer::kCeiling);
    EXPECT_NEAR(out[2 * 400], SoundMixer::kCeiling, 1e-4) << "held at the ceiling, not squashed";
    EXPECT_LT(out[2 * 900], 0.3f) << "the tail just after the burst is still turned down";
    EXPECT_NEAR(out[2 * 7999], 0.3f, 0.01f) << "and back to its own level within a second";
    EXPECT_EQ(out[2 * 7999], out[2 * 7999 + 1]) << "both channels by the same gain";

    // Below the ceiling nothing is touched, to the bit.
    SoundMixer quiet(8000, 1);
    quiet.Play(Tone(0.5f, 4, "a"), 1.0f);
    quiet.Play(Tone(0.35f, 4, "b"), 1.0f);
    std::vector<float> four(4);
    quiet.Mix(four);
    EXPECT_EQ(four, (std::vector<float>(4, 0.85f)));
    EXPECT_EQ(quiet.limiterGain(), 1.0f);
}

// A loop mixed from notes plays its full length whether or not anything hears
// it; it is mixed as it starts only when heard, and whenever it comes to be
// heard it is the same mix.
TEST_F(SoundPlayerTest, ALoopMixedFromNotesIsMixedOnlyWhenHeard) {
    auto score = [] {
        auto music = std::make_shared<SoundClip>();
        music->name = "Music";
        music->sounds = {Tone(0.5f, 400, "note")};
        music->seconds = 0.25f;  // 2000 frames at 8000 Hz: 25 frames of 0.01 s
        music->notes = {{.at = 0.0f}, {.at = 0.125f, .semitones = 12.0f}};
        return music;
    };
    // At half volume the sum stays below the limiter: what is heard is the mix, to the bit.
    auto reference = score();
    ASSERT_TRUE(reference->EnsureLoaded(nullptr));
    std::vector<float> expected = reference->SamplesToPlay();
    ASSERT_EQ(expected.size(), 2000u);
    for (float& sample : expected) {
        sample *= 0.5f;
    }
    player.volume = 0.5f;
    auto lastHeard = [&] {
        return std::vector<float>(recording.output.end() - 2000, recording.output.end());
    };

    auto heard = score();
    player.clip = heard;
    player.Play();
    EXPECT_FALSE(heard->waitsToMix()) << "mixed as it starts";
    engine.RunFrames(25);
    EXPECT_EQ(lastHeard(), expected);

    recording.render = false;
    auto unheard = score();
    player.clip = unheard;
    player.Play();
    engine.RunFrames(24);
    EXPECT_TRUE(player.isPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(player.isPlaying()) << "over after its 0.25 s";
    EXPECT_TRUE(unheard->waitsToMix());

    auto heardLate = score();
    player.clip = heardLate;
    player.Play();
    EXPECT_TRUE(heardLate->waitsToMix());
    recording.render = true;  // mixed at its first render
    engine.RunFrames(25);
    EXPECT_EQ(lastHeard(), expected);
}

TEST(AudioSystemTest, WithoutAnAudioSystemPlayersStaySilent) {
    Engine engine;
    auto& player = engine.scene.CreateObject("o").AttachComponent<SoundPlayer>();
    player.PlayOverlapping(Tone(0.5f, 10, "pop"));
    player.Play();
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace
}  // namespace stackyard
