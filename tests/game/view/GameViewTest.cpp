/*
 * Checks what GameView reports about a running game: its phase, the player's load, the gates, the
 * buttons and the camera heading. Slots and gates are put on the player and level templates, the
 * world is started, the tap begins play, and Carry then fills the stack. Views are created once
 * and queried again after the game changes, so their answers have to come from the current state
 * of the engine.
 */
#include <gmock/gmock.h>

#include <vector>

#include "game/carriers/CarriedStack.h"
#include "game/view/GameView.h"
#include "platform/render/Camera.h"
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
    // A gate that is not the player's. It must appear in `gates()` but play no part in
    // `playerGate()`.
    AddGate(w.levelA.root(), {{kBrick, 0.0f}}, false, 2, 0, "RivalGate");
    w.Start();
    w.engine.RunSeconds(0.25);
    const GameView view(w.engine);
    EXPECT_FALSE(view.running());
    EXPECT_EQ(view.phase(), GameView::Phase::Menu);
    EXPECT_EQ(view.levelNumber(), 1);
    const auto before = view.buttons();
    // `back()` on an empty list is undefined, so the test stops here if there are no buttons.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back().role, GameView::Button::Role::TapToPlay);
    w.canvas->TapToPlayButtonClick();
    EXPECT_TRUE(view.running());
    EXPECT_EQ(view.phase(), GameView::Phase::Playing);
    // Two of the four slots are filled, which is why `carried` and `slotCount` differ below.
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
    // The button stays in the list after the tap and only stops being pressable, so a reader has
    // to check the flag and not just its presence.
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
    // Brick goes into slot 0, metal into slot 1 and wood into slot 2. Slots 1 and 2 now tie for
    // the top and the earlier one empties first, giving metal, wood, brick.
    Carry(player, {kBrick, kMetal, kWood}, w.levels->materialList);
    const auto seen = GameView(w.engine).player();
    ASSERT_TRUE(seen);

    std::vector<int> takenOut;
    // Empties the stack with the game's own rule. Switching a slot off marks it as empty, so the
    // next call finds the one after it, and null ends the loop. `seen` was read before this and
    // keeps the full load.
    while (SceneObject* top = CarriedStack::TopOccupiedSlot(player.myCollectPos)) {
        takenOut.push_back(top->FindComponent<PropTyper>()->myIndex);
        top->SetActiveFlag(false);
    }
    EXPECT_THAT(takenOut, ElementsAre(kMetal, kWood, kBrick)) << "the game's own order";
    EXPECT_EQ(seen->nextOut, takenOut);
    // The exact reverse of `nextOut`, ties included, so wood from slot 2 is listed below metal
    // from slot 1 although both are at one height.
    EXPECT_THAT(seen->stack, ElementsAre(kBrick, kWood, kMetal)) << "bottom up: next out last";
}

// One view kept and read again, as a host reading every frame does: its
// camera heading follows the camera through a turn, a turn of its parent and a
// change of camera, and a kept load follows the stack as it shrinks.
TEST(GameView, AKeptViewFollowsTheCameraAndTheLoad) {
    GameWorld w;
    SceneObject& body = w.playerTemplate.root();
    AddSlots(body, *body.FindComponent<PlayerDisplay>(), 4);
    AddGate(w.levelA.root(), {{kBrick, 0.0f}, {kWood, 1.0f}});
    w.Start();
    w.engine.RunSeconds(0.25);
    w.canvas->TapToPlayButtonClick();
    const GameView view(w.engine);

    SceneObject& rig = w.engine.scene.CreateObject("Rig");
    SceneObject& eye = w.engine.scene.CreateObject("Eye");
    eye.tag = "MainCamera";
    eye.SetParent(&rig);
    eye.AttachComponent<Camera>();
    // Looks the primary camera up afresh on each call, so the view is compared with the heading of
    // the moment and not with an earlier one.
    const auto yawNow = [&] { return Camera::Primary(w.engine.scene)->transform().worldEuler().y; };
    eye.transform.SetLocalEuler({0.0f, 30.0f, 0.0f});
    EXPECT_NEAR(view.cameraYaw(), 30.0f, 1e-3f);
    eye.transform.SetLocalEuler({20.0f, 75.0f, 0.0f});
    EXPECT_EQ(view.cameraYaw(), yawNow()) << "the camera turned";
    // Only the parent changes here; the camera's own local angles do not. The headings add up to
    // 90 + 75 = 165, and the pitch of 20 has no part in it.
    rig.transform.SetLocalEuler({0.0f, 90.0f, 0.0f});
    EXPECT_EQ(view.cameraYaw(), yawNow()) << "its parent turned";
    EXPECT_NEAR(view.cameraYaw(), 165.0f, 1e-3f);
    SceneObject& other = w.engine.scene.CreateObject("Other");
    other.tag = "MainCamera";
    other.transform.SetLocalEuler({0.0f, 200.0f, 0.0f});
    other.AttachComponent<Camera>();
    // Both cameras carry the tag, so switching off the first leaves the second as the primary one.
    // Its heading is reported as 200, not as -160.
    eye.SetActiveFlag(false);
    EXPECT_NEAR(view.cameraYaw(), 200.0f, 1e-3f) << "another camera";

    PlayerDisplay& player = *w.Player();
    Carry(player, {kMetal, kBrick, kWood}, w.levels->materialList);
    GameView::Carrier kept;
    ASSERT_TRUE(view.ReadPlayer(kept, GameView::kAllParts));
    EXPECT_THAT(kept.stack, ElementsAre(kMetal, kBrick, kWood));
    // Takes the wood off the top, leaving two pieces. The next read refills the same `kept`, so
    // its lists have to be replaced and not added to.
    CarriedStack::TopOccupiedSlot(player.myCollectPos)->SetActiveFlag(false);
    ASSERT_TRUE(view.ReadPlayer(kept, GameView::kAllParts));
    EXPECT_THAT(kept.stack, ElementsAre(kMetal, kBrick)) << "nothing left over from the last read";
    EXPECT_THAT(kept.nextOut, ElementsAre(kBrick, kMetal));
    EXPECT_EQ(kept.carried, 2);
    // With no parts asked for, the load lists and the count are cleared rather than left from the
    // last read, while the position is still filled in.
    ASSERT_TRUE(view.ReadPlayer(kept, 0));
    EXPECT_TRUE(kept.stack.empty() && kept.nextOut.empty()) << "the load not asked for";
    EXPECT_EQ(kept.carried, 0);
    EXPECT_EQ(kept.position, player.transform().position());

    GameView::Gate gate;
    // The needed materials come with every gate read here, but the piece positions and triggers
    // are filled only when `kPieces` is asked for.
    ASSERT_TRUE(view.ReadPlayerGate(gate, 0));
    EXPECT_THAT(gate.needed, ElementsAre(kBrick, kWood));
    EXPECT_TRUE(gate.piecePositions.empty() && gate.triggers.empty());
    ASSERT_TRUE(view.ReadPlayerGate(gate, GameView::kPieces));
    EXPECT_EQ(gate.piecePositions.size(), 2u);
    EXPECT_EQ(gate.triggers.size(), 1u);
}

TEST(GameView, AnEmptySceneShowsNothing) {
    // A bare engine has no game objects to find, so each query must give an empty answer. Level 0
    // here is distinct from the first level of a started game, which reads as 1.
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
