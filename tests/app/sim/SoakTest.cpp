#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/soak/Soak.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

// The soak's short form (scripts/soak runs the thousand levels): the
// autopilot's levels are all decided with the player never standing still
// for long, and a player who only taps to play is caught standing still.
TEST(SoakTest, LevelsAreDecidedAndAPlayerStandingStillIsCaught) {
    // Named by the process, so suites of two checkouts running at once keep apart.
    const auto idle = std::filesystem::temp_directory_path() /
                      ("stackyard-soak-idle-" + std::to_string(getpid()) + ".txt");
    // The last event only keeps the script going: a move without a press steers nothing.
    std::ofstream(idle) << "0.5 tap-button TapToPlay\n290 move 270 100\n";
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> script;
        int levels;
        size_t stalls;
    };
    const Case cases[] = {
        {"autopilot", std::nullopt, 3, 0},
        {"idle player", idle, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoakOptions options;
        options.contentDir = kContent;
        options.levels = c.levels;
        options.script = c.script;
        std::vector<std::string> errors;
        const SoakReport report = RunSoak(options, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(report.played(), c.levels);
        EXPECT_EQ(report.timeout, 0);
        EXPECT_EQ(report.stalls.size(), c.stalls);
        ASSERT_EQ(report.residentKb.size(), static_cast<size_t>(c.levels));
        EXPECT_GT(report.residentKb.back(), 0);
    }
    std::filesystem::remove(idle);
}

TEST(SoakTest, GrowthIsTheHighestLaterReadingAboveTheOneAfterTheGivenLevel) {
    SoakReport report;
    report.residentKb = {100, 200, 180, 260, 250};
    EXPECT_EQ(report.GrowthAfterLevel(2), 60);
    EXPECT_EQ(report.GrowthAfterLevel(4), 0);  // fell after it
    EXPECT_EQ(report.GrowthAfterLevel(5), 0);  // nothing after the last
    EXPECT_EQ(report.GrowthAfterLevel(9), 0);  // a shorter run
}

}  // namespace
}  // namespace stackyard::app
