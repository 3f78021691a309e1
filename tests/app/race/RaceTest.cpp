#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"

namespace stackyard::app {
namespace {

// The shipped content tree, played as a person would: by pointer input only.
const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

const LevelResult::Pieces* Find(const LevelResult& result, const std::string& carrier) {
    for (const auto& pieces : result.pieces) {
        if (pieces.carrier == carrier) {
            return &pieces;
        }
    }
    return nullptr;
}

LevelResult PlayFirstLevel(uint64_t seed, const std::optional<std::filesystem::path>& script,
                           const std::string& autopilot = "expert") {
    SimOptions options;
    options.autopilot = autopilot;
    options.contentDir = kContent;
    options.seed = seed;
    options.levels = 1;
    options.script = script;
    options.levelTimeLimit = 300.0;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    if (!sim) {
        return {};
    }
    sim->RunToEnd();
    EXPECT_EQ(sim->results().size(), 1u);
    return sim->results().empty() ? LevelResult{} : sim->results().front();
}

// The player taps to play and then stands still: the opponents fetch what their
// gates need, deliver, and the first full gate fails the level.
TEST(RaceTest, OpponentsBuildTheirGatesAndTheFirstFullOneFailsAnIdlePlayersLevel) {
    const auto script = std::filesystem::temp_directory_path() /
                        ("stackyard-idle-player-" + std::to_string(getpid()) + ".txt");
    // The last event only keeps the script going: a move without a press steers nothing.
    std::ofstream(script) << "0.5 tap-button TapToPlay\n290 move 270 100\n";
    const LevelResult result = PlayFirstLevel(1, script);
    std::filesystem::remove(script);

    EXPECT_EQ(result.outcome, "fail");
    const auto* player = Find(result, "player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->placed, 0);
    int fullGates = 0;
    for (const auto& pieces : result.pieces) {
        if (pieces.carrier != "player") {
            EXPECT_GT(pieces.placed, 0) << pieces.carrier << " built nothing";
            fullGates += pieces.placed == pieces.total ? 1 : 0;
        }
    }
    EXPECT_EQ(fullGates, 1) << "one opponent's full gate decided the level";
}

// Against the same opponents, a player who fetches and delivers can win.
TEST(RaceTest, PlayerWhoFetchesAndDeliversCanWinTheRace) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const LevelResult result = PlayFirstLevel(seed, std::nullopt);
        if (result.outcome == "complete") {
            ++wins;
            const auto* player = Find(result, "player");
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->placed, player->total);
        }
    }
    EXPECT_GT(wins, 0);
}

// Level 1 is meant to be nearly unlosable: a first-time player who reads the
// sign, fetches what it asks for and carries it home wins it.
TEST(RaceTest, NoviceWhoReadsTheSignWinsTheFirstLevel) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        const LevelResult result = PlayFirstLevel(seed, std::nullopt, "novice");
        wins += result.outcome == "complete" ? 1 : 0;
        EXPECT_NE(result.outcome, "timeout") << "seed " << seed;
    }
    EXPECT_GE(wins, 4);
}

}  // namespace
}  // namespace stackyard::app
