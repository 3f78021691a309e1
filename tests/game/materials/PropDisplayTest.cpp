/*
 * Follows single props through their life: listed once, grown in on each activation, taken by a
 * carrier, and handed back to the pool. The take is a routine made by the prop but run by the
 * carrier, so the tests start it there and then step the clock to either side of its phases. A
 * swell fills the first tenth of a second and the hand-over comes after the second.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "tests/game/materials/MaterialsWorld.h"

namespace stackyard {
namespace {

using testing::MaterialsWorld;

// A prop standing on a slot of its own, as a zone leaves it.
struct Stand {
    // Needs a started world. The 0.6 s outlast the half second of growing, so a test begins with a
    // prop at full size.
    explicit Stand(MaterialsWorld& w, bool paint = false) {
        slot = &w.engine.scene.CreateObject("Slot");
        SceneObject& original = (paint ? w.paintPropTemplate : w.propTemplate).root();
        prop = &w.engine.scene.Instantiate(original, slot);
        display = prop->FindComponent<PropDisplay>();
        typing = prop->FindComponent<PropTyper>();
        w.engine.RunSeconds(0.6);  // typed, listed, popped in
    }
    // Borrowed pointers; the scene owns the objects.
    SceneObject* slot;
    SceneObject* prop;
    PropDisplay* display;
    PropTyper* typing;
};

long Listed(MaterialsWorld& w, const SceneObject* prop) {
    // Counts entries by identity, so a prop listed twice gives 2 and not just "found".
    return std::count_if(w.levels->propList.begin(), w.levels->propList.end(),
                         [&](const Ref<SceneObject>& entry) { return entry.Get() == prop; });
}

TEST(PropDisplayTest, RegistersOnceAndPopsInFromNothingOnEveryActivation) {
    MaterialsWorld w;
    w.Start();
    SceneObject& pooled = w.engine.scene.Instantiate(w.propTemplate.root());
    // Hidden before any frame has run, so the frame below finds it inactive.
    pooled.SetActiveFlag(false);
    w.engine.RunFrame();
    EXPECT_EQ(Listed(w, &pooled), 0) << "listed only once it has been active for a frame";

    Stand s(w);
    EXPECT_EQ(Listed(w, s.prop), 1);
    EXPECT_EQ(s.prop->transform.localScale(), glm::vec3(2.0f));
    // No frame runs between these calls and the check, so activation itself must set the scale to
    // zero.
    s.prop->SetActiveFlag(false);
    s.prop->SetActiveFlag(true);
    EXPECT_EQ(s.prop->transform.localScale(), glm::vec3(0.0f));
    w.engine.RunSeconds(0.25);
    // Restarted halfway: it grows from nothing again, over a full half second.
    s.prop->SetActiveFlag(false);
    s.prop->SetActiveFlag(true);
    EXPECT_EQ(s.prop->transform.localScale(), glm::vec3(0.0f));
    // This is 0.6 s after the first activation but 0.35 s after the second; growth still timed
    // from the first would already be at 2.
    w.engine.RunSeconds(0.35);
    EXPECT_LT(s.prop->transform.localScale().x, 2.0f) << "timed from the restart";
    // Now 0.55 s after the restart, past the half second.
    w.engine.RunSeconds(0.2);
    EXPECT_EQ(s.prop->transform.localScale(), glm::vec3(2.0f));
    EXPECT_EQ(Listed(w, s.prop), 1);
}

TEST(PropDisplayTest, TakeSwellsShrinksHandsOverAfterATenthTwiceAndReturnsToThePool) {
    MaterialsWorld w;
    w.Start();
    PlayerDisplay& player = w.MakeCarrier<PlayerDisplay>("Taker", 2);
    // The limit lies well above the two slots, so it does not stand in the way of the take.
    player.maxCollectCount = 10;
    Stand s(w);
    s.typing->myMaterial = w.levels->materialList[kMetal];

    player.StartRoutine(s.display->Collected(&player));
    // Set before a frame has passed, which is what keeps a second carrier off in the same frame.
    EXPECT_TRUE(s.display->collected);
    w.engine.RunSeconds(0.1);
    // The swell peaks at 1.2 times the start scale: 2.0 * 1.2 = 2.4.
    EXPECT_NEAR(s.prop->transform.localScale().x, 2.4f, 1e-4f);
    EXPECT_EQ(CarriedStack::OccupiedCount(player.myCollectPos), 0) << "still on its slot";
    EXPECT_EQ(s.prop->parent(), s.slot);
    w.engine.RunSeconds(0.1);

    SceneObject& filled = *player.myCollectPos[0];
    EXPECT_TRUE(filled.activeFlag());
    EXPECT_EQ(filled.FindComponent<Renderer>()->assetMaterial, w.levels->materialList[kMetal]);
    // The flag must be cleared with the hand-over, or the pooled prop could not be taken when it
    // is used again.
    EXPECT_FALSE(s.display->collected);
    EXPECT_FALSE(s.prop->activeFlag());
    EXPECT_EQ(s.prop->parent(), nullptr);
    EXPECT_TRUE(s.slot->children().empty());
    EXPECT_EQ(Listed(w, s.prop), 1) << "pooled, not destroyed";
}

TEST(PropDisplayTest, TwoCarriersInOneFrameTheFirstTakesTheOtherGetsNothing) {
    MaterialsWorld w;
    w.Start();
    PlayerDisplay& player = w.MakeCarrier<PlayerDisplay>("Player2", 2);
    player.maxCollectCount = 10;
    EnemyDisplay& enemy = w.MakeCarrier<EnemyDisplay>("Enemy", 2);
    Stand s(w);
    // The opponent aims at this very prop, so a player's take that cleared targets would show
    // here.
    enemy.target = *s.prop;
    player.StartRoutine(s.display->Collected(&player));
    enemy.StartRoutine(s.display->Collected(&enemy));
    w.engine.RunSeconds(0.5);
    EXPECT_EQ(CarriedStack::OccupiedCount(player.myCollectPos), 1);
    EXPECT_EQ(CarriedStack::OccupiedCount(enemy.myCollectPos), 0);
    EXPECT_EQ(enemy.target.Get(), s.prop) << "the player's take leaves the opponent's target";
}

TEST(PropDisplayTest, OpponentsTakeClearsItsTargetOnlyWhenItWasThisProp) {
    for (const bool wasTarget : {true, false}) {
        SCOPED_TRACE(wasTarget ? "its target" : "another prop");
        MaterialsWorld w;
        w.Start();
        EnemyDisplay& enemy = w.MakeCarrier<EnemyDisplay>("Enemy", 1);
        Stand s(w);
        Stand other(w);
        enemy.target = wasTarget ? *s.prop : *other.prop;
        enemy.StartRoutine(s.display->Collected(&enemy));
        // A quarter second covers the two tenths a take needs.
        w.engine.RunSeconds(0.25);
        EXPECT_EQ(CarriedStack::OccupiedCount(enemy.myCollectPos), 1);
        EXPECT_EQ(enemy.target.Get(), wasTarget ? nullptr : other.prop);
    }
}

TEST(PropDisplayTest, PaintPropHandsOverItsMeshColourAndAMaterialPropWhite) {
    const Color blue{0, 0, 1, 1};
    for (const bool withMesh : {true, false}) {
        SCOPED_TRACE(withMesh ? "paint mesh" : "no paint mesh");
        MaterialsWorld w;
        w.paintMaterial->color = blue;
        w.Start();
        // No stack slots: paint goes into the tank, not onto the stack.
        EnemyDisplay& enemy = w.MakeCarrier<EnemyDisplay>("Enemy", 0);
        auto& tank = enemy.sceneObject().AddChild("Fill").AttachComponent<MorphRenderer>();
        tank.assetMaterial = std::make_shared<Material>();
        // Black differs from both expected results, so blue and white each prove that the tank was
        // recoloured.
        tank.assetMaterial->color = Color::Black();
        enemy.paintFill = tank;
        Stand s(w, true);
        if (!withMesh) {
            s.display->myPaintMesh = nullptr;
        }
        enemy.StartRoutine(s.display->Collected(&enemy));
        // Longer than the take itself, to let the tank reach its final colour as well.
        w.engine.RunSeconds(1.3);
        // Must stop here on failure, since the next line reads the first entry.
        ASSERT_EQ(enemy.paintTypeList.size(), 1u);
        EXPECT_EQ(enemy.paintTypeList[0].Get(), s.typing);
        EXPECT_EQ(enemy.paintFillValue, 5);
        EXPECT_EQ(tank.assetMaterial->color, withMesh ? blue : Color::White());
    }
}

TEST(PropDisplayTest, TakeEndsWithItsCarrierNotWithTheProp) {
    MaterialsWorld w;
    w.Start();
    EnemyDisplay& enemy = w.MakeCarrier<EnemyDisplay>("Enemy", 1);
    Stand s(w);
    enemy.StartRoutine(s.display->Collected(&enemy));
    // Between the end of the swell at 0.1 s and the hand-over at 0.2 s, so the take is cut while
    // the prop is still on its slot.
    w.engine.RunSeconds(0.15);
    enemy.StopAllRoutines();  // as an opponent does when it finds the game over
    w.engine.RunSeconds(0.5);
    // With the routine gone nothing clears the flag, and the prop stays marked as taken.
    EXPECT_TRUE(s.display->collected) << "cut short: left on its slot until the level goes";
    EXPECT_EQ(s.prop->parent(), s.slot);
    EXPECT_EQ(CarriedStack::OccupiedCount(enemy.myCollectPos), 0);
}

}  // namespace
}  // namespace stackyard
