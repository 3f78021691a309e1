#include <gmock/gmock.h>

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
    const auto before = view.buttons();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back().role, GameView::Button::Role::TapToPlay);

    w.canvas->TapToPlayButtonClick();
    EXPECT_TRUE(view.running());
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
}

}  // namespace
}  // namespace stackyard
