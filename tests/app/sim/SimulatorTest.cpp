/*
 * Plays levels to their end through Simulator, mostly with the autopilot at the controls, and
 * checks the results, the trace and the stored progress. Play() covers the plain case of opening,
 * running to the end and handing back both records. Tests that step two games in turn, or change
 * something between opening and running, open the Simulator themselves. Several tests compare
 * whole traces as strings, so one differing event anywhere in a run fails them. The last two go
 * through RunCommandLine to check the status and text of the command.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/sim/Simulator.h"
#include "game/flow/LevelManager.h"
#include "platform/particles/ParticleEmitter.h"

namespace stackyard::app {
namespace {

using ::testing::HasSubstr;

// The shipped tree with one level and the player alone on it: whatever the
// rivals do, an autopilot that plays properly wins it.
const std::filesystem::path kSolo =
    std::filesystem::path(STACKYARD_FIXTURES) / "../app/fixtures/solo";
const std::filesystem::path kShipped = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";

struct Played {
    std::vector<LevelResult> results;
    std::string trace;
};

// The stream is declared before the simulator that writes to it, so it is destroyed after it. A
// failed Open is recorded with EXPECT, since ASSERT can't be used in a function that returns a
// value, and the caller then gets empty results and an empty trace.
Played Play(SimOptions options) {
    std::ostringstream trace;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, &trace, errors);
    EXPECT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
    if (!sim) {
        return {};
    }
    sim->RunToEnd();
    return {sim->results(), trace.str()};
}

class TempFolder {
public:
    // The name joins the process and the running test, so it can only be built inside a test body,
    // and two in one test would share a path. Leftovers are removed but the folder is not created:
    // a test that writes into it itself must create it first.
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("stackyard-sim-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(Simulator, AutopilotWinsTheLevelAndGoesOnThroughTheNextLevelButton) {
    SimOptions options;
    options.contentDir = kSolo;
    options.levels = 2;
    const Played played = Play(options);
    ASSERT_EQ(played.results.size(), 2u);
    for (const LevelResult& result : played.results) {
        EXPECT_EQ(result.outcome, "complete");
        ASSERT_FALSE(result.pieces.empty());
        const auto player = std::find_if(result.pieces.begin(), result.pieces.end(),
                                         [](const auto& p) { return p.carrier == "player"; });
        ASSERT_NE(player, result.pieces.end());
        // Winning means the player's own house is finished, so every piece counted for it must be
        // placed.
        EXPECT_EQ(player->placed, player->total);
        EXPECT_GT(result.seconds, 1.0);
    }
    // Levels are numbered from 0, and a win stores the number of the next one: winning level 0
    // writes the "Level" value 1 looked for in the trace below.
    EXPECT_EQ(played.results[0].levelNumber, 0);
    EXPECT_EQ(played.results[1].levelNumber, 1) << "the second level came from NEXT LEVEL";
    // What a peer would see of it.
    EXPECT_THAT(played.trace, HasSubstr(R"("type":"analytics","status":"start")"));
    EXPECT_THAT(played.trace, HasSubstr(R"("type":"analytics","status":"complete")"));
    EXPECT_THAT(played.trace, HasSubstr(R"("type":"store","key":"Level","value":1)"));
    EXPECT_THAT(played.trace, HasSubstr(R"("type":"outcome","level":1,"outcome":"complete")"));
    EXPECT_THAT(played.trace,
                HasSubstr(R"("type":"panel","object":"MainCanvas/Finish","shown":true)"));
}

TEST(Simulator, OneSeedGivesTheSameTraceByteForByte) {
    SimOptions options;
    // Plays the shipped content where its scene is present and falls back to the small fixture
    // otherwise.
    options.contentDir = std::filesystem::exists(kShipped / "scene.json") ? kShipped : kSolo;
    options.levels = 2;
    options.seed = 7;
    const Played first = Play(options);
    const Played second = Play(options);
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
    // Two nearly empty traces would match too; more than 50 lines shows that there was something
    // to compare.
    EXPECT_GT(std::count(first.trace.begin(), first.trace.end(), '\n'), 50);
}

// Adds up the live particles of every emitter in the scene at this moment; it keeps no count of
// those already gone.
size_t ParticlesFlying(Simulator& sim) {
    size_t flying = 0;
    for (const ParticleEmitter* emitter : sim.engine().scene.FindComponents<ParticleEmitter>()) {
        flying += emitter->particles().size();
    }
    return flying;
}

// A run whose frames are never drawn skips the effects only a picture shows,
// and plays exactly as one that is drawn.
TEST(Simulator, AnUndrawnRunPlaysAsADrawnOneWithoutItsEffects) {
    if (!std::filesystem::exists(kShipped / "scene.json")) {
        GTEST_SKIP() << "needs the shipped content (the dust of running carriers)";
    }
    SimOptions options;
    options.contentDir = kShipped;
    SimOptions drawn = options;
    drawn.drawn = true;
    std::ostringstream traceHeadless, traceDrawn;
    std::vector<std::string> errors;
    auto headless = Simulator::Open(options, &traceHeadless, errors);
    auto shown = Simulator::Open(drawn, &traceDrawn, errors);
    ASSERT_TRUE(headless && shown) << (errors.empty() ? "" : errors.front());
    size_t mostHeadless = 0;
    size_t mostShown = 0;
    // Both games are stepped before the results are joined; writing the calls inside the `||`
    // would skip the second while the first still runs. The loop ends only when neither has more
    // to play.
    for (bool more = true; more;) {
        const bool stepA = headless->Step();
        const bool stepB = shown->Step();
        more = stepA || stepB;
        // Particles come and go, so the counts are sampled every 30th frame and the highest is
        // kept; a single look at the end could find none in either run.
        if (headless->engine().time.frameNumber % 30 == 0) {
            mostHeadless = std::max(mostHeadless, ParticlesFlying(*headless));
            mostShown = std::max(mostShown, ParticlesFlying(*shown));
        }
    }
    ASSERT_EQ(headless->results().size(), 1u);
    EXPECT_EQ(traceHeadless.str(), traceDrawn.str());
    EXPECT_EQ(mostHeadless, 0u);
    // Without dust in the drawn run, the zero for the undrawn one would prove nothing.
    EXPECT_GT(mostShown, 0u);
}

TEST(Simulator, TwoGamesInOneProcessPlayIndependently) {
    // Each game has its own managers: played frame by frame side by side, each
    // plays exactly as it does alone.
    SimOptions options;
    options.contentDir = std::filesystem::exists(kShipped / "scene.json") ? kShipped : kSolo;
    options.levels = 2;
    SimOptions other = options;
    other.seed = 5;
    // The traces of the two games played alone are the reference for the side-by-side run below.
    const Played alone = Play(options);
    const Played otherAlone = Play(other);

    std::ostringstream traceA, traceB;
    std::vector<std::string> errors;
    auto a = Simulator::Open(options, &traceA, errors);
    auto b = Simulator::Open(other, &traceB, errors);
    ASSERT_TRUE(a && b) << (errors.empty() ? "" : errors.front());
    bool more = true;
    while (more) {
        // Each step has its own variable so that both games advance on every pass, even when one
        // has already finished.
        const bool stepA = a->Step();
        const bool stepB = b->Step();
        more = stepA || stepB;
    }
    ASSERT_EQ(a->results().size(), 2u);
    ASSERT_EQ(b->results().size(), 2u);
    EXPECT_EQ(traceA.str(), alone.trace);
    EXPECT_EQ(traceB.str(), otherAlone.trace);
    // If both seeds gave the same trace, a game that picked up the other's state could still match
    // its reference.
    EXPECT_NE(alone.trace, otherAlone.trace) << "the two games are told apart";
}

TEST(Simulator, ProgressIsKeptInTheDataFolderAndOnlyThere) {
    TempFolder data;
    SimOptions options;
    options.contentDir = kSolo;
    options.dataDir = data.path();
    options.levels = 2;  // each win saves the level after it
    // This run plays levels 0 and 1, and its second win leaves 2 in the store, which is where the
    // next run must begin.
    ASSERT_EQ(Play(options).results.at(0).levelNumber, 0);
    ASSERT_TRUE(std::filesystem::exists(data.path() / "store.db"));
    EXPECT_EQ(Play(options).results.at(0).levelNumber, 2) << "carried on after the last win";

    // The folder still holds the progress of the runs above, so starting at 0 again shows that it
    // is not read without dataDir.
    options.dataDir.reset();  // in memory: always from the start
    EXPECT_EQ(Play(options).results.at(0).levelNumber, 0);
}

// A long run watched level by level (sim's text output, the soak) keeps no
// result: memory stays flat however many levels it plays.
TEST(Simulator, ARunThatKeepsNoResultsStillTalliesThem) {
    SimOptions options;
    options.contentDir = kSolo;
    options.levels = 2;
    options.keepResults = false;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    ASSERT_NE(sim, nullptr);
    int seen = 0;
    // With no results kept, this callback and the tally are how the run's levels can still be
    // observed; it is set before the first step so that no level is missed.
    sim->onLevel = [&seen](const LevelResult&) { ++seen; };
    sim->RunToEnd();
    EXPECT_TRUE(sim->results().empty());
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(sim->tally().complete, 2);
    EXPECT_EQ(sim->tally().levels(), 2);
}

TEST(Simulator, AStoredLevelOutOfRangeIsReportedAsTheGamePlaysIt) {
    SimOptions options;
    options.contentDir = kSolo;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    ASSERT_NE(sim, nullptr);
    // Written after opening and before the first step, so the game meets the value when it starts
    // its level. The largest int is far past any level that could be reached by playing.
    sim->engine().store->SetInt("Level", std::numeric_limits<int>::max());
    sim->RunToEnd();
    ASSERT_EQ(sim->results().size(), 1u);
    // The result must name the level really played, which is the highest allowed one, and not the
    // number found in the store.
    EXPECT_EQ(sim->results()[0].levelNumber, LevelManager::kMostLevel);
}

TEST(SimCommand, AScriptThatStopsPlayingTimesOutAndSaysSoInJson) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path());
    const auto script = folder.path() / "tap.txt";
    // One tap starts the game and nothing follows. With no rivals on this level to win it, only
    // the 30 s limit can end the run.
    std::ofstream(script) << "0.5 tap-button TapToPlay\n";
    const auto trace = folder.path() / "trace.jsonl";
    std::ostringstream out, err;
    const int status =
        RunCommandLine({"sim", "--content", kSolo.string(), "--script", script.string(),
                        "--max-seconds", "30", "--json", "--trace", trace.string()},
                       out, err);
    // A level that ran out of time makes the command fail, yet the JSON must still be written in
    // full.
    EXPECT_EQ(status, kExitFailed) << err.str();
    const std::string json = out.str();
    EXPECT_THAT(json, HasSubstr(R"("outcome":"timeout")"));
    EXPECT_THAT(json, HasSubstr(R"("complete":0,"fail":0,"timeout":1)"));
    // The document ends with the only newline, so progress text mixed into the output would raise
    // the count.
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1) << "one JSON document";
    // The trace is read only after the command has returned, when its writing is over.
    std::ifstream in(trace);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_THAT(lines.str(),
                HasSubstr(R"("type":"analytics","status":"start","name":"Start The Game")"));
}

TEST(SimCommand, MissingScriptIsOneLineAndNoRun) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"sim", "--content", kSolo.string(), "--script", "/nonexistent/s.txt"},
                             out, err),
              kExitFailed);
    // The newline in the expected text shows that the message ends right after the reason.
    EXPECT_THAT(err.str(), HasSubstr("/nonexistent/s.txt: can't read the script\n"));
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace stackyard::app
