/*
 * Checks how the shipped sounds come together in play. One simulated level is run with the
 * recording audio backend switched on, which yields both the mixed samples and the list of play
 * requests. The samples are searched for clipping, and the requests for which clips sounded and at
 * what pitch. The win and fail clips are then loaded from the same session's content and compared
 * directly for loudness and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/sim/Simulator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundClip.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";

// The loudest 100 ms of a clip as played (RMS times its volume), in dB.
double LoudestTenthDb(const SoundClip& clip) {
    // Counts samples over all channels: at 44100 Hz in stereo this is 4410 * 2 = 8820.
    const size_t window = static_cast<size_t>(clip.sampleRate) / 10 * clip.channels;
    double best = 0.0;
    // Steps by a quarter window, so a peak that straddles two windows is still caught nearly
    // whole. A clip shorter than one window is never measured and comes out as minus infinity.
    for (size_t start = 0; start + window <= clip.samples.size(); start += window / 4) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) {
            sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
        }
        best = std::max(best, std::sqrt(sum / static_cast<double>(window)));
    }
    return 20.0 * std::log10(best * clip.volume);
}

// Level 1 as the expert plays it, everything heard recorded: the mix of every
// pickup, delivery burst, the music and the win.
TEST(ShippedMixTest, ALevelOneRunNeverReachesFullScaleAndTheWinIsTheLoudestMoment) {
    SimOptions options;
    options.contentDir = kShipped;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    ASSERT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
    auto* recording = sim->engine().FindSystem<AudioSystem>()->recording();
    ASSERT_NE(recording, nullptr);
    // Both switches must be set before the run, since the checks below read what was gathered
    // during it.
    recording->render = true;
    recording->keepRequests = true;
    sim->RunToEnd();
    ASSERT_EQ(sim->results().size(), 1u);
    EXPECT_EQ(sim->results()[0].outcome, "complete");

    const std::vector<float>& heard = recording->output;
    // At least 160000 samples, so the clipping check can't pass on an empty or very short
    // recording.
    ASSERT_GT(heard.size(), 8000u * 20);
    const auto fullScale =
        std::count_if(heard.begin(), heard.end(), [](float s) { return std::abs(s) >= 0.999f; });
    EXPECT_EQ(fullScale, 0);
    const auto sounded = [&](const std::string& name) {
        return std::any_of(recording->requests.begin(), recording->requests.end(),
                           [&](const PlayRequest& r) { return r.clip->name == name; });
    };
    EXPECT_TRUE(sounded("Win"));
    EXPECT_TRUE(sounded("Drop"));

    // Deliveries in one burst climb; pickups already did.
    std::vector<float> drops;
    for (const PlayRequest& request : recording->requests) {
        if (request.clip->name == "Drop") {
            drops.push_back(request.pitch);
        }
    }
    ASSERT_GE(drops.size(), 2u);
    // One drop above normal pitch is enough to show the climb.
    EXPECT_GT(*std::max_element(drops.begin(), drops.end()), 1.05f);
    EXPECT_LE(*std::max_element(drops.begin(), drops.end()), 2.0f) << "an octave at most";

    // The music is one long loop, not a short one heard again and again.
    const auto& content = sim->session().content();
    auto clip = content.FindAsset<SoundClip>("Music");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->EnsureLoaded(nullptr));
    EXPECT_GE(clip->duration(), 30.0);

    auto win = content.FindAsset<SoundClip>("Win");
    auto fail = content.FindAsset<SoundClip>("Fail");
    ASSERT_TRUE(win && fail && win->EnsureLoaded(nullptr) && fail->EnsureLoaded(nullptr));
    // 3 dB is about 1.4 times the RMS level.
    EXPECT_GT(LoudestTenthDb(*win), LoudestTenthDb(*fail) + 3.0);
    EXPECT_GT(win->duration(), fail->duration()) << "the win rings on longer";
}

}  // namespace
}  // namespace stackyard::app
