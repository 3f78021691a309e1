/*
 * Steps a simulator through two shipped levels and, on every seventh frame, reads the same engine
 * state twice: into long-lived variables through one kept GameView, and through a GameView made
 * for that frame. The helpers compare the two field by field. Both reads happen between steps, so
 * the game can't move on in between and exact equality is fair, even for positions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/sim/Simulator.h"
#include "game/view/GameView.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";

// Meant for a read with all parts; without them the lists are empty and would not match the fresh
// ones. Get() turns the fresh handle into what kept.object is compared with.
void ExpectSameCarrier(const GameView::Carrier& kept, const GameView::Carrier& fresh) {
    EXPECT_EQ(kept.object, fresh.object.Get());
    EXPECT_EQ(kept.position, fresh.position);
    EXPECT_EQ(kept.heading, fresh.heading);
    EXPECT_EQ(kept.floor, fresh.floor);
    EXPECT_EQ(kept.paint, fresh.paint);
    EXPECT_EQ(kept.inside, fresh.inside);
    EXPECT_EQ(kept.finishing, fresh.finishing);
    EXPECT_EQ(kept.tankLevel, fresh.tankLevel);
    EXPECT_EQ(kept.paints, fresh.paints);
    EXPECT_EQ(kept.stack, fresh.stack);
    EXPECT_EQ(kept.nextOut, fresh.nextOut);
    EXPECT_EQ(kept.carried, fresh.carried);
    EXPECT_EQ(kept.slotCount, fresh.slotCount);
    EXPECT_EQ(kept.collectLimit, fresh.collectLimit);
}

// The ASSERT on the trigger count guards the indexing after it. On failure it returns from this
// helper alone, leaving onward and delivering unchecked, and the caller carries on.
void ExpectSameGate(const GameView::Gate& kept, const GameView::Gate& fresh) {
    EXPECT_EQ(kept.object, fresh.object.Get());
    EXPECT_EQ(kept.position, fresh.position);
    EXPECT_EQ(kept.needed, fresh.needed);
    EXPECT_EQ(kept.placed, fresh.placed);
    EXPECT_EQ(kept.total, fresh.total);
    EXPECT_EQ(kept.piecePositions, fresh.piecePositions);
    ASSERT_EQ(kept.triggers.size(), fresh.triggers.size());
    for (size_t k = 0; k < kept.triggers.size(); ++k) {
        EXPECT_EQ(kept.triggers[k].centre, fresh.triggers[k].centre);
        EXPECT_EQ(kept.triggers[k].halfExtents, fresh.triggers[k].halfExtents);
    }
    EXPECT_EQ(kept.onward, fresh.onward);
    EXPECT_EQ(kept.delivering, fresh.delivering);
}

// Zones are matched by index, so both reads must list them in the same order.
void ExpectSameZones(const std::vector<GameView::Zone>& kept,
                     const std::vector<GameView::Zone>& fresh) {
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k].object, fresh[k].object.Get());
        EXPECT_EQ(kept[k].position, fresh[k].position);
        EXPECT_EQ(kept[k].kind, fresh[k].kind);
        EXPECT_EQ(kept[k].colour, fresh[k].colour);
        EXPECT_EQ(kept[k].active, fresh[k].active);
        EXPECT_EQ(kept[k].slotPositions, fresh[k].slotPositions);
        EXPECT_EQ(kept[k].props, fresh[k].props);
        EXPECT_EQ(kept[k].floor, fresh[k].floor);
    }
}

// Reads into views kept from frame to frame (the autopilots' way) against
// fresh full reads, while the autopilot plays shipped levels (props taken and
// refilled, gates filling, the buttons between levels, a level ending and
// the next built): a kept list holding an entry from an earlier read, a part
// read differently from the full read, or a filter that lets in the wrong
// props shows here. Each kept view is read with and without its parts in turn.
TEST(GameViewReads, KeptReadsMatchFreshOnesAsTheLevelsPlay) {
    SimOptions options;
    options.contentDir = kShipped;
    options.levels = 2;
    std::vector<std::string> errors;
    auto sim = Simulator::Open(options, nullptr, errors);
    // Open reports failure with a null pointer and messages in errors; the first one is shown.
    ASSERT_NE(sim, nullptr) << (errors.empty() ? "" : errors.front());
    const Engine& engine = sim->engine();
    // Made once, before the first step, and used across the change of level, so it has to cope
    // with the scene being rebuilt.
    const GameView kept(engine);
    // These outlive the loop on purpose: each read meets whatever the last one left in them.
    GameView::Carrier player;
    GameView::Gate gate;
    std::vector<GameView::Prop> props;
    std::vector<GameView::Zone> zones;
    std::vector<GameView::Button> buttons;
    bool sawALoad = false;
    bool sawAPress = false;
    while (sim->Step()) {
        // Seven is odd, so the compared frames alternate between odd and even: 7 reads without
        // parts, 14 with them, 21 without, 28 with.
        if (engine.time.frameNumber % 7 != 0) {
            continue;
        }
        const GameView fresh(engine);
        const bool parts = engine.time.frameNumber % 2 == 0;
        const std::optional<GameView::Carrier> freshPlayer = fresh.player();
        // Both ways must agree on whether there is a player at all, and the branches below rely on
        // that before using freshPlayer.
        ASSERT_EQ(kept.ReadPlayer(player, parts ? GameView::kAllParts : 0u),
                  freshPlayer.has_value());
        if (freshPlayer && parts) {
            ExpectSameCarrier(player, *freshPlayer);
            sawALoad = sawALoad || freshPlayer->carried > 0;
        } else if (freshPlayer) {
            EXPECT_EQ(player.position, freshPlayer->position);
            // The previous compared frame read the parts, so empty lists here show that a read
            // without them clears what was left.
            EXPECT_TRUE(player.stack.empty() && player.paints.empty() && player.carried == 0);
        }

        const std::optional<GameView::Gate> freshGate = fresh.playerGate();
        ASSERT_EQ(kept.ReadPlayerGate(gate, parts ? GameView::kPieces : 0u), freshGate.has_value());
        if (freshGate && parts) {
            ExpectSameGate(gate, *freshGate);
        } else if (freshGate) {
            EXPECT_EQ(gate.needed, freshGate->needed);
            // As for the player, lists filled by an earlier full read must be gone.
            EXPECT_TRUE(gate.piecePositions.empty() && gate.triggers.empty());
        }

        const std::vector<GameView::Zone> freshZones = fresh.zones();
        kept.ReadZones(zones, parts ? GameView::kSlots | GameView::kZoneProps : 0u);
        if (parts) {
            ExpectSameZones(zones, freshZones);
        } else {
            ASSERT_EQ(zones.size(), freshZones.size());
            for (const GameView::Zone& zone : zones) {
                // A floor of -1 is what a zone holds when its parts were not asked for.
                EXPECT_TRUE(zone.slotPositions.empty() && zone.props.empty() && zone.floor == -1);
            }
        }

        const std::vector<GameView::Prop> every = fresh.props();
        for (const GameView::PropFilter& only : std::vector<GameView::PropFilter>{
                 {0, false, -1}, {0, false, 0}, {0, false, 2}, {1, false, -1}, {0, true, -1}}) {
            // Points into every, which stays unchanged while these are in use. It keeps the order
            // of the full list, so ReadProps has to return its matches in that order too.
            std::vector<const GameView::Prop*> expected;
            for (const GameView::Prop& prop : every) {
                // Floor and paint must match exactly, while a negative kind lets every kind
                // through.
                if (prop.floor == only.floor && prop.paint == only.paint &&
                    (only.kind < 0 || prop.kind == only.kind)) {
                    expected.push_back(&prop);
                }
            }
            // The five filters share one list, so each read must drop what the filter before it
            // found.
            kept.ReadProps(props, only);
            ASSERT_EQ(props.size(), expected.size());
            for (size_t k = 0; k < props.size(); ++k) {
                EXPECT_EQ(props[k].object, expected[k]->object.Get());
                EXPECT_EQ(props[k].position, expected[k]->position);
                EXPECT_EQ(props[k].kind, expected[k]->kind);
            }
        }
        const std::vector<GameView::Button> freshButtons = fresh.buttons();
        // Buttons have no parts to leave out, so they are compared in full each time.
        kept.ReadButtons(buttons);
        ASSERT_EQ(buttons.size(), freshButtons.size());
        for (size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_EQ(buttons[k].role, freshButtons[k].role);
            EXPECT_EQ(buttons[k].name, freshButtons[k].name);
            EXPECT_EQ(buttons[k].price, freshButtons[k].price);
            EXPECT_EQ(buttons[k].used, freshButtons[k].used);
            EXPECT_EQ(buttons[k].pressable, freshButtons[k].pressable);
            EXPECT_EQ(buttons[k].centre, freshButtons[k].centre);
            sawAPress = sawAPress || buttons[k].pressable;
        }
        // The EXPECTs and the helpers' ASSERTs don't end the test by themselves. Stopping here
        // names the first bad frame and keeps later ones from repeating the failure.
        if (::testing::Test::HasFailure()) {
            FAIL() << "at frame " << engine.time.frameNumber;
        }
    }
    // Two results for the two levels asked for show that the run got past the change of level.
    EXPECT_EQ(sim->results().size(), 2u);
    EXPECT_TRUE(sawALoad) << "the run carried something while it was compared";
    EXPECT_TRUE(sawAPress) << "and showed a button to press";
}

}  // namespace
}  // namespace stackyard::app
