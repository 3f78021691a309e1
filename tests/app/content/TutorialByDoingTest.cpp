#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/Simulator.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";

// On the shipped first level the tutorial's steps go by doing: the first
// pick-up ends the first step, the first piece built the second, and the
// third is read for a few seconds; the next step shows as soon as one is
// done, so all three go by within the level, with no button pressed.
TEST(TutorialByDoingTest, ShippedStepsAreDoneByPickingUpBuildingAndReading) {
    SimOptions options;
    options.contentDir = kShipped;
    std::ostringstream trace;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, &trace, errors);
    ASSERT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
    sim->RunToEnd();
    ASSERT_EQ(sim->results().size(), 1u);

    std::vector<int> steps;
    double outcomeAt = -1.0;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["type"] == "store" && event["key"] == "TutorialStep" && outcomeAt < 0.0) {
            steps.push_back(event["value"].get<int>());
        } else if (event["type"] == "outcome") {
            outcomeAt = event["t"].get<double>();
        }
    }
    EXPECT_THAT(steps, ::testing::ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace stackyard::app
