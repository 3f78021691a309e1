// Faults a newcomer met, reproduced through the simulator as a player meets
// them, kept so they stay mended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/runtime/DataFolder.h"
#include "app/sim/Simulator.h"
#include "app/sim/VirtualFinger.h"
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

// A finger put down during the 3-2-1 and held through GO runs the character
// (it once stayed on its spot, 0.0 m in 7 s). Players press early.
TEST(NewcomerFaultsTest, AFingerDownBeforeGoAndHeldRunsTheCharacter) {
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

// Plays as the expert until its player stands in its house with a delivery
// running and some pieces placed, then steps out (a drag away from the house
// for `outFor` seconds), walks back in and holds still there.
class StepOutMidDelivery : public InputDriver {
public:
    explicit StepOutMidDelivery(std::unique_ptr<InputDriver> expert) : expert_(std::move(expert)) {}

    void BeforeFrame(Engine& engine) override {
        const GameView view(engine);
        const std::optional<GameView::Carrier> player = view.player();
        const std::optional<GameView::Gate> house = view.playerGate();
        const double now = engine.time.time;
        if (stage_ == Stage::Expert) {
            if (player && house && player->inside && house->delivering && house->placed >= 4 &&
                player->carried >= 3) {
                stage_ = Stage::Out;
                since_ = now;
                house_ = house->position;
                away_ = glm::normalize(
                    glm::vec2(player->position.x - house_.x, player->position.z - house_.z) +
                    glm::vec2(0.0f, -1e-3f));
                finger_.Release(engine);
                return;
            }
            expert_->BeforeFrame(engine);
            return;
        }
        if (!player) {
            return;
        }
        const glm::vec2 at{player->position.x, player->position.z};
        if (stage_ == Stage::Out && !player->inside && now - since_ > kOutFor) {
            stage_ = Stage::In;
        }
        // What it brings back, as it stood at the house's edge: the entry's
        // first step runs at once, before the next frame shows it inside.
        if (stage_ == Stage::In && !player->inside) {
            carriedBack = player->carried;
            placedBack = house ? house->placed : 0;
        }
        if (stage_ == Stage::In && player->inside) {
            stage_ = Stage::Still;
            since_ = now;
        }
        if (stage_ == Stage::Still) {
            if (finger_.holding()) {
                finger_.Release(engine);
            }
            if (now - since_ <= 3.0) {
                placedAfter = house ? house->placed : 0;
                carriedAfter = player->carried;
            }
            return;
        }
        const glm::vec2 toward =
            stage_ == Stage::Out ? away_ : glm::normalize(glm::vec2(house_.x, house_.z) - at);
        const float yaw = glm::radians(view.cameraYaw());
        const float c = std::cos(yaw), s = std::sin(yaw);
        finger_.Hold(engine, glm::vec2(toward.x * c - toward.y * s, toward.x * s + toward.y * c));
    }

    int carriedBack = -1;  // carried and placed as the player stepped in again
    int placedBack = -1;
    int placedAfter = -1;  // placed and carried after up to 3 s standing still inside
    int carriedAfter = -1;

private:
    enum class Stage { Expert, Out, In, Still };
    static constexpr double kOutFor = 0.6;
    std::unique_ptr<InputDriver> expert_;
    Stage stage_ = Stage::Expert;
    double since_ = 0.0;
    glm::vec3 house_{0.0f};
    glm::vec2 away_{0.0f};
    VirtualFinger finger_{110.0f};
};

// Stepping out of the house mid-delivery and back in goes on delivering (it
// once delivered nothing: 4 placed, then 3 s inside with 3 bricks; only the
// entry after that worked, and the screen gave no sign).
TEST(NewcomerFaultsTest, SteppingBackIntoTheHouseMidDeliveryGoesOnDelivering) {
    SimOptions options;
    options.contentDir = kShipped;
    options.levelTimeLimit = 120.0;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    ASSERT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
    StepOutMidDelivery* driver = nullptr;
    sim->WrapDriver([&](std::unique_ptr<InputDriver> expert) {
        auto wrapped = std::make_unique<StepOutMidDelivery>(std::move(expert));
        driver = wrapped.get();
        return wrapped;
    });
    sim->RunUntil(60.0);
    ASSERT_GT(driver->carriedBack, 0) << "the player never stood back in with a load";
    // The load goes in: placed, or used up where it does not fit.
    EXPECT_LT(driver->carriedAfter, driver->carriedBack)
        << "3 s inside with " << driver->carriedBack << " carried, " << driver->placedBack
        << " placed before and " << driver->placedAfter << " after";
}

// A won level is kept when the game closes on its win panel (it was once
// saved only when NEXT LEVEL was pressed, and the won level played again).
TEST(NewcomerFaultsTest, AWonLevelIsKeptWhenTheGameClosesOnItsWinPanel) {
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
