#include <gmock/gmock.h>

#include <unistd.h>
#include <filesystem>

#include "game/ui/CoinFlights.h"
#include "game/ui/MisfitHint.h"
#include "game/ui/MisfitMarks.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/FadeGroup.h"
#include "tests/game/ui/HudWorld.h"

namespace stackyard {
namespace {

using testing::HudWorld;

// A counter at the top right and two flights, on the HUD world's canvas.
struct FlightsWorld {
    explicit FlightsWorld(int pool = 2) {
        // Start() creates the canvas that the widgets and CoinFlights are attached to, so it has
        // to come first.
        h.Start();
        SceneObject& counterBox = h.Widget("Counter", nullptr, {480, 930}, {100, 40});
        flights = &h.canvas->sceneObject().AttachComponent<CoinFlights>();
        // The text that counts and the box the coins fly to are separate objects: the text belongs
        // to the game canvas, the box only marks the landing place.
        flights->counter = h.w.canvas->coinText;
        flights->target = counterBox.FindComponent<UiBox>();
        SceneObject& layer = h.Cover("Flights");
        for (int k = 0; k < pool; ++k) {
            SceneObject& flight = h.Widget("Flight", &layer);
            flight.AttachComponent<Text>().text = "+10";
            flight.SetActiveFlag(false);
            flights->flights.emplace_back(flight);
        }
        // Writes the opening "0$" before play starts, so the tests have a known text to count up
        // from.
        h.w.levels->WriteMoney();
        h.w.canvas->TapToPlayButtonClick();
        h.w.engine.RunFrame();
    }
    std::string Counter() { return h.w.canvas->coinText->text; }
    SceneObject& Flight(size_t k) { return *flights->flights[k]; }

    HudWorld h;
    CoinFlights* flights = nullptr;
};

// The coins show over the player, fly to the counter, and only then does the
// counter count up to the new balance, one step at a time.
TEST(CoinFlightsTest, AMisfitsCoinsFlyToTheCounterWhichCountsUpAsTheyLand) {
    FlightsWorld f;
    ASSERT_EQ(f.Counter(), "0$");
    // Taken before the award, so the landing time minus this is the whole flight.
    const double launched = f.h.w.engine.time.time;
    f.h.w.levels->CallMoney();
    EXPECT_EQ(f.h.w.levels->myMoney, 10) << "the balance itself changes at once";
    EXPECT_EQ(f.Counter(), "0$");
    ASSERT_TRUE(f.Flight(0).activeFlag());
    f.h.w.engine.RunFrame();
    // The point 1.6 above the player's origin, projected on the same 540 x 960 screen that Start()
    // set up.
    const glm::vec2 over = f.h.camera->WorldToScreenPoint(
        f.h.w.Player()->transform().position() + glm::vec3(0, 1.6f, 0), {540, 960});
    const UiBox& flight = *f.Flight(0).FindComponent<UiBox>();
    EXPECT_LT(glm::distance(flight.screenRect().center(), over), 40.0f) << "starts over the player";

    const glm::vec2 counter = f.flights->target->screenRect().center();
    float distance = glm::distance(flight.screenRect().center(), counter);
    std::vector<std::string> shown{f.Counter()};
    // Negative means not landed yet; only the first inactive frame replaces it.
    double landed = -1.0;
    for (int frame = 0; frame < 120; ++frame) {
        f.h.w.engine.RunFrame();
        if (f.Flight(0).activeFlag()) {
            const float now = glm::distance(flight.screenRect().center(), counter);
            // The small tolerance allows for rounding and for a frame in which the coin does not
            // move.
            EXPECT_LE(now, distance + 1e-3f) << "closing in";
            distance = now;
            EXPECT_EQ(f.Counter(), "0$") << "nothing counted while in the air";
        } else if (landed < 0.0) {
            landed = f.h.w.engine.time.time;
        }
        // Only changes are kept, so four entries mean the opening "0$" and at least three steps.
        if (f.Counter() != shown.back()) {
            shown.push_back(f.Counter());
        }
    }
    EXPECT_NEAR(landed - launched, f.flights->flightSeconds, 0.04);
    ASSERT_GE(shown.size(), 4u) << "counted up, not jumped";
    EXPECT_EQ(shown.back(), "10$");
    for (size_t k = 1; k < shown.size(); ++k) {
        // std::stoi stops at the dollar sign, so "10$" reads as 10.
        EXPECT_LT(std::stoi(shown[k - 1]), std::stoi(shown[k]));
    }
}

// More coins than flights: the extra ones count up without a flight; a
// purchase shows at once, even while coins are on their way.
TEST(CoinFlightsTest, ExtraCoinsAndSpendingStillReachTheCounter) {
    FlightsWorld f;
    for (int k = 0; k < 3; ++k) {
        f.h.w.levels->CallMoney();
    }
    // Three awards make a balance of 30; the two flights hold 20 of it and the counter is owed the
    // other 10.
    EXPECT_EQ(f.flights->inAir(), 20) << "two flights, the third counted straight away";
    f.h.w.engine.RunSeconds(0.5);
    EXPECT_EQ(f.Counter(), "10$");
    f.h.w.levels->DecreaseMoney(5);
    // Read without running a frame, so DecreaseMoney itself has to bring the text up to date.
    EXPECT_EQ(f.Counter(), "5$") << "25 less the 20 still flying";
    f.h.w.engine.RunSeconds(2.0);
    EXPECT_EQ(f.Counter(), "25$");
    EXPECT_EQ(f.flights->inAir(), 0);
    EXPECT_FALSE(f.Flight(0).activeFlag());
    EXPECT_FALSE(f.Flight(1).activeFlag());
}

// Past the first levels, the first misfit in a player's life shows the rule
// once; a later misfit, in that run or after a restart with the same store,
// shows nothing.
TEST(CoinFlightsTest, PastTheFirstLevelsTheRuleHintShowsAtTheFirstMisfitEverAndNeverAgain) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stackyard-hint-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto quiet = [](const std::string&) {};
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "first run" : "after a restart");
        HudWorld h;
        h.w.engine.store = std::make_unique<SqliteStore>(folder / "store.db", quiet);
        h.Start();
        SceneObject& card = h.Widget("Hint");
        card.AttachComponent<FadeGroup>();
        card.SetActiveFlag(false);
        auto& hint = h.canvas->sceneObject().AttachComponent<MisfitHint>();
        hint.panel = card;
        hint.seconds = 2.0f;
        h.w.levels->level = hint.everyMisfitLevels;
        h.w.canvas->TapToPlayButtonClick();
        h.w.engine.RunFrame();
        EXPECT_FALSE(card.activeFlag());

        h.w.levels->CallMoney();
        EXPECT_EQ(card.activeFlag(), firstRun);
        EXPECT_EQ(h.w.engine.store->GetInt(MisfitHint::kShownKey), 1);
        h.w.engine.RunSeconds(2.1);
        EXPECT_FALSE(card.activeFlag()) << "gone after its seconds";
        h.w.levels->CallMoney();
        h.w.engine.RunFrame();
        EXPECT_FALSE(card.activeFlag()) << "once in a lifetime";
    }
    std::filesystem::remove_all(folder);
}

// Once the level is decided the delivery still uses up the player's leftovers
// and pays for them, but over the house on show nothing flies, no mark says a
// piece was lost and the rule is not taught: the counter only counts up.
TEST(CoinFlightsTest, AfterTheDecisionLeftoversPayQuietly) {
    FlightsWorld f;
    HudWorld& h = f.h;
    SceneObject& card = h.Widget("Hint");
    card.AttachComponent<FadeGroup>();
    card.SetActiveFlag(false);
    auto& hint = h.canvas->sceneObject().AttachComponent<MisfitHint>();
    hint.panel = card;
    auto& marks = h.canvas->sceneObject().AttachComponent<MisfitMarks>();
    SceneObject& mark = h.Widget("Mark", &h.Cover("Marks"));
    mark.AttachComponent<Text>();
    mark.SetActiveFlag(false);
    marks.marks.emplace_back(mark);
    h.w.engine.RunSeconds(3.0);  // the countdown
    ASSERT_TRUE(h.w.game->isGameRunning);
    h.w.game->LevelComplete();
    h.w.engine.RunFrame();
    for (int step = 0; step < 3; ++step) {
        GameEvents::Send(h.w.engine, {.kind = GameEvent::Kind::Misfit,
                                      .byPlayer = true,
                                      .paint = true,
                                      .carried = 1,
                                      .unitKind = 0});
        h.w.engine.RunSeconds(0.05);  // paid for by the level as it hears it
        EXPECT_FALSE(f.Flight(0).activeFlag() || f.Flight(1).activeFlag()) << "a coin flight";
        EXPECT_FALSE(mark.activeFlag()) << "a misfit mark";
        EXPECT_FALSE(card.activeFlag()) << "the stack rule";
    }
    EXPECT_EQ(h.w.engine.store->GetInt(MisfitHint::kShownKey), 0) << "the rule was never shown";
    EXPECT_EQ(h.w.levels->myMoney, 30);
    EXPECT_NE(f.Counter(), "30$") << "counted up, not jumped";
    h.w.engine.RunSeconds(1.0);
    EXPECT_EQ(f.Counter(), "30$");
}

}  // namespace
}  // namespace stackyard
