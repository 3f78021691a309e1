#include <gmock/gmock.h>

#include <vector>

#include "game/carriers/CarriedStack.h"
#include "game/view/GameView.h"
#include "tests/game/GameWorld.h"
#include "tests/game/LevelParts.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::AddSlots;
using testing::Carry;
using ::testing::ElementsAre;
using testing::GameWorld;

TEST(GameView, ShowsTheRunningFlagTheLoadTheGatesInBuildingOrderAndTheButtons) {
    GameWorld w;
    SceneObject& body = w.playerTemplate.root();
    AddSlots(body, *body.FindComponent<PlayerDisplay>(), 4);
    // Listed out of height order, with a tie: wood (0) and metal (0) are first
    // to fill, in list order, then brick (1).
    AddGate(w.levelA.root(), {{kBrick, 1.0f}, {kWood, 0.0f}, {kMetal, 0.0f}});
    AddGate(w.levelA.root(), {{kBrick, 0.0f}}, false, 2, 0, "RivalGate");
    w.Start();
    w.engine.RunSeconds(0.25);
    const GameView view(w.engine);
    EXPECT_FALSE(view.running());
    EXPECT_EQ(view.phase(), GameView::Phase::Menu);
    EXPECT_EQ(view.levelNumber(), 1);
    const auto before = view.buttons();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back().role, GameView::Button::Role::TapToPlay);
    w.canvas->TapToPlayButtonClick();
    EXPECT_TRUE(view.running());
    EXPECT_EQ(view.phase(), GameView::Phase::Playing);
    Carry(*w.Player(), {kMetal, kBrick}, w.levels->materialList);
    const auto player = view.player();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->index, 1);
    EXPECT_FALSE(player->paint);
    EXPECT_THAT(player->stack, ElementsAre(kMetal, kBrick)) << "bottom up";
    EXPECT_EQ(player->carried, 2);
    EXPECT_EQ(player->slotCount, 4);

    const auto own = view.playerGate();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->players);
    EXPECT_THAT(own->needed, ElementsAre(kWood, kMetal, kBrick));
    EXPECT_EQ(own->placed, 0);
    EXPECT_EQ(own->total, 3);
    EXPECT_EQ(own->triggers.size(), 1u);

    const auto gates = view.gates();
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(gates[1].index, 2);
    EXPECT_FALSE(gates[1].players);
    EXPECT_FALSE(view.buttons().back().pressable) << "tap to play is gone once the level runs";
}

// The view lists the load in the order the gate will take it, two slots at
// one height included: the one earlier in the list goes first.
TEST(GameView, ReadsTheLoadInTheOrderTheStackEmpties) {
    GameWorld w;
    SceneObject& body = w.playerTemplate.root();
    AddSlots(body, *body.FindComponent<PlayerDisplay>(), 4);
    AddGate(w.levelA.root(), {{kBrick, 0.0f}});
    w.Start();
    w.canvas->TapToPlayButtonClick();
    PlayerDisplay& player = *w.Player();
    // Slots 1 and 2 side by side at one height, over slot 0.
    player.myCollectPos[2]->transform.SetPosition(player.myCollectPos[1]->transform.position());
    Carry(player, {kBrick, kMetal, kWood}, w.levels->materialList);
    const auto seen = GameView(w.engine).player();
    ASSERT_TRUE(seen);

    std::vector<int> takenOut;
    while (SceneObject* top = CarriedStack::TopOccupiedSlot(player.myCollectPos)) {
        takenOut.push_back(top->FindComponent<PropTyper>()->myIndex);
        top->SetActiveFlag(false);
    }
    EXPECT_THAT(takenOut, ElementsAre(kMetal, kWood, kBrick)) << "the game's own order";
    EXPECT_EQ(seen->nextOut, takenOut);
    EXPECT_THAT(seen->stack, ElementsAre(kBrick, kWood, kMetal)) << "bottom up: next out last";
}

TEST(GameView, AnEmptySceneShowsNothing) {
    Engine engine;
    const GameView view(engine);
    EXPECT_FALSE(view.running());
    EXPECT_FALSE(view.player());
    EXPECT_FALSE(view.playerGate());
    EXPECT_TRUE(view.gates().empty());
    EXPECT_TRUE(view.props().empty());
    EXPECT_TRUE(view.zones().empty());
    EXPECT_TRUE(view.buttons().empty());
    EXPECT_TRUE(view.pressableButtons().empty());
    EXPECT_EQ(view.phase(), GameView::Phase::Menu);
    EXPECT_EQ(view.levelNumber(), 0);
}

}  // namespace
}  // namespace stackyard
