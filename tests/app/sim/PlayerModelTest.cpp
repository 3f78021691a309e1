#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/commands/HelpText.h"
#include "app/sim/PlayerModel.h"
#include "app/sim/Simulator.h"

namespace stackyard::app {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

LevelResult PlayFirstLevel(const std::string& autopilot, uint64_t seed) {
    SimOptions options;
    options.autopilot = autopilot;
    options.contentDir = kContent;
    options.seed = seed;
    options.levelTimeLimit = 300.0;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    if (!sim) {
        return {};
    }
    sim->RunToEnd();
    return sim->results().empty() ? LevelResult{} : sim->results().front();
}

// Level 1 is won by everybody, whatever their habits: each model finds its
// zones, carries its loads home and never stands stuck; and skill shows, the
// quick player finishing well before the casual one.
TEST(PlayerModelTest, EveryModelWinsTheFirstLevelAndTheQuickOneSoonest) {
    std::map<std::string, double> seconds;
    for (const PlayerModel& model : PlayerModels()) {
        const LevelResult result = PlayFirstLevel(std::string(model.name), 1);
        EXPECT_EQ(result.outcome, "complete") << model.name;
        seconds[std::string(model.name)] = result.seconds;
    }
    EXPECT_LT(seconds["quick"] + 5.0, seconds["casual"]);
}

// `sim --help` offers every model by name, and the usage line of a bad name
// lists them all.
TEST(PlayerModelTest, TheHelpAndTheNamesListEveryModel) {
    const std::string help = CommandHelp("sim");
    for (const PlayerModel& model : PlayerModels()) {
        EXPECT_THAT(help, HasSubstr(std::string(model.name)));
        EXPECT_EQ(FindPlayerModel(model.name), &model);
        EXPECT_THAT(PlayerModelNames(), HasSubstr(std::string(model.name)));
    }
    EXPECT_EQ(FindPlayerModel("expert"), nullptr) << "the expert is not a player model";
    EXPECT_EQ(PlayerModels().front().name, "novice");
}

}  // namespace
}  // namespace stackyard::app
