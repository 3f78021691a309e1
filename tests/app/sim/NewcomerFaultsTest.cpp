// Faults a newcomer meets, reproduced through the simulator as a player meets
// them. Each is skipped until the game layer mends it: remove the skip with
// the mend, and the test must then pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/runtime/DataFolder.h"
#include "app/sim/Simulator.h"
#include "game/view/GameView.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";

std::filesystem::path TempFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("stackyard-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Fault 1: a finger put down during the 3-2-1 and held through GO never runs
// the character (it stays on its spot, 0.0 m in 7 s). Players press early.
TEST(NewcomerFaultsTest, AFingerDownBeforeGoAndHeldRunsTheCharacter) {
    GTEST_SKIP() << "fault 1: the character only answers a finger that went down after GO";
    const std::filesystem::path folder = TempFolder("early-finger");
    const std::filesystem::path script = folder / "script.txt";
    std::ofstream(script) << "0.5 tap-button TapToPlay\n1.5 down 270 336\n1.6 move 270 450\n";
    SimOptions options;
    options.contentDir = kShipped;
    options.script = script;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    ASSERT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
    sim->RunUntil(2.0);
    const std::optional<GameView::Carrier> before = GameView(sim->engine()).player();
    sim->RunUntil(9.0);
    const std::optional<GameView::Carrier> after = GameView(sim->engine()).player();
    ASSERT_TRUE(before && after);
    EXPECT_GT(glm::distance(before->position, after->position), 5.0f)
        << "held from 1.5 s, dragged up the screen";
    std::filesystem::remove_all(folder);
}

// Fault 5: a won level is saved only when NEXT LEVEL is pressed, so a game
// closed on its win panel plays the won level again.
TEST(NewcomerFaultsTest, AWonLevelIsKeptWhenTheGameClosesOnItsWinPanel) {
    GTEST_SKIP() << "fault 5: the stored \"Level\" moves on only at NEXT LEVEL";
    const std::filesystem::path folder = TempFolder("won-level");
    {
        SimOptions options;
        options.contentDir = kShipped;
        options.dataDir = folder;
        options.levels = 1;  // the run ends on the win panel
        std::vector<std::string> errors;
        auto sim = Simulator::Open(options, nullptr, errors);
        ASSERT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
        sim->RunToEnd();
        ASSERT_EQ(sim->results().size(), 1u);
        ASSERT_EQ(sim->results().front().outcome, "complete");
    }
    const DataStore reopened = OpenDataStore(folder, true, [](const std::string&) {});
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("Level"), 1) << "the next start must offer level 2";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace stackyard::app
