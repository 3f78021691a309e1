/*
 * Covers what the player and an opponent carry: solid materials in stack slots, and paint in a
 * tank with a list of the paints held. A slot is occupied while its object is active, so the tests
 * read stacks through active flags. StackWorld equips both carriers alike and links them to one
 * gate, whose arrow tells when a carrier can take no more. CollectEffect() loads and
 * CloseMyBricks() unloads one step, with a flag choosing between paint and solid material. Colour
 * and size changes take time, so the tests run the engine on before they read the final look.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using testing::GameWorld;

// Gives a carrier body stack slots at the given local heights (all free) and a
// tank fill body drawn with one shared material.
template <class Carrier>
void Equip(SceneObject& body, Carrier& carrier, const std::vector<float>& heights,
           const AssetRef<Material>& tankMaterial) {
    for (size_t i = 0; i < heights.size(); ++i) {
        SceneObject& slot = body.AddChild("Slot" + std::to_string(i));
        // Inactive means free, so each carrier starts with an empty stack.
        slot.SetActiveFlag(false);
        slot.transform.SetLocalPosition({0.0f, heights[i], 0.0f});
        // Not 1, so that a slot growing back to its own size can be told from one growing to full
        // scale.
        slot.transform.SetLocalScale(glm::vec3(0.5f));
        slot.AttachComponent<ShapeRenderer>();
        slot.AttachComponent<PropTyper>();
        carrier.myCollectPos.emplace_back(slot);
    }
    auto& fill = body.AddChild("Fill").AttachComponent<MorphRenderer>();
    // Both carriers get the same material, which lets a test see whether recolouring one tank
    // touches the shared asset.
    fill.assetMaterial = tankMaterial;
    carrier.paintFill = fill;
}

// The game world with an equipped player, one equipped opponent and a gate with
// an arrow that both carriers hold. Props are built inactive: only their typing
// and paint mesh are read here.
class StackWorld {
public:
    explicit StackWorld(const std::vector<float>& heights) {
        // The player is equipped on its template before Start(), because the player in the world
        // is built from it. The opponent has no template here and is put together directly,
        // switched off until its slots and tank are in place.
        SceneObject& body = w.playerTemplate.root();
        Equip(body, *body.FindComponent<PlayerDisplay>(), heights, tankMaterial);
        w.Start();
        SceneObject& enemyBody = w.engine.scene.CreateObject("Enemy");
        enemyBody.SetActiveFlag(false);
        auto& opponent = enemyBody.AttachComponent<EnemyDisplay>();
        Equip(enemyBody, opponent, heights, tankMaterial);
        enemyBody.SetActiveFlag(true);
        SceneObject& gateObject = w.engine.scene.CreateObject("Gate");
        gateObject.SetActiveFlag(false);
        auto& gateDisplay = gateObject.AttachComponent<GateDisplay>();
        arrow = &gateObject.AddChild("Arrow");
        arrow->SetActiveFlag(false);
        gateDisplay.arrow = *arrow;
        w.engine.RunFrame();  // every first frame has run
        player = w.Player();
        enemy = &opponent;
        gate = &gateDisplay;
        // Linked after the first frames, so the tests start from this gate whatever the carriers
        // held before.
        player->myGate = gate;
        enemy->myGate = gate;
    }

    PropTyper& Prop(int kind, int colorIndex = 0, Color paintColour = Color::White()) {
        SceneObject& object = w.engine.scene.CreateObject("Prop");
        object.SetActiveFlag(false);
        auto& typing = object.AttachComponent<PropTyper>();
        typing.myIndex = kind;
        typing.colorIndex = colorIndex;
        auto& display = object.AttachComponent<PropDisplay>();
        auto& mesh = object.AddChild("PaintMesh").AttachComponent<MorphRenderer>();
        // A material of its own for each prop keeps one paint's colour from changing another's.
        mesh.assetMaterial = std::make_shared<Material>();
        mesh.assetMaterial->color = paintColour;
        display.myPaintMesh = mesh;
        return typing;
    }
    // A new material on each call, for tests in which the look itself does not matter.
    AssetRef<Material> Look() { return std::make_shared<Material>(); }

    template <class Carrier>
    std::vector<bool> Occupancy(const Carrier& carrier) const {
        std::vector<bool> occupied;
        for (const auto& slot : carrier.myCollectPos) {
            occupied.push_back(slot->activeFlag());
        }
        return occupied;
    }
    // A running total since the start, so tests compare it with a count taken earlier.
    size_t Sounds() { return w.engine.FindSystem<AudioSystem>()->recording()->requests.size(); }

    AssetRef<Material> tankMaterial = std::make_shared<Material>();
    GameWorld w;
    PlayerDisplay* player = nullptr;
    EnemyDisplay* enemy = nullptr;
    GateDisplay* gate = nullptr;
    SceneObject* arrow = nullptr;
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Both carriers fill lowest first and empty highest first; equal heights go in
// list order both ways.
template <class Carrier>
void CheckStackOrder(StackWorld& s, Carrier& carrier) {
    // The caller gives heights 1.0, 0.5, 0.5 and 2.0. Filling therefore goes to slots 1 and 2,
    // which tie and keep list order, then 0, then 3.
    const std::vector<std::vector<bool>> filling = {
        {false, true, false, false},
        {false, true, true, false},
        {true, true, true, false},
        {true, true, true, true},
    };
    for (const auto& expected : filling) {
        carrier.CollectEffect(s.Look(), s.Prop(kWood), false, Color::White());
        EXPECT_EQ(s.Occupancy(carrier), expected);
    }
    carrier.CollectEffect(s.Look(), s.Prop(kWood), false, Color::White());  // no slot left
    EXPECT_EQ(CarriedStack::OccupiedCount(carrier.myCollectPos), 4);

    // Highest first: slot 3 at 2.0, slot 0 at 1.0, then the tied slots 1 and 2, again in list
    // order rather than reversed. Each step leaves the emptied slot in myProp.
    const std::vector<std::pair<int, std::vector<bool>>> emptying = {
        {3, {true, true, true, false}},
        {0, {false, true, true, false}},
        {1, {false, false, true, false}},
        {2, {false, false, false, false}},
    };
    for (const auto& [slot, expected] : emptying) {
        carrier.CloseMyBricks(false, nullptr);
        EXPECT_EQ(s.Occupancy(carrier), expected);
        EXPECT_EQ(carrier.myProp.Get(), carrier.myCollectPos[static_cast<size_t>(slot)].Get());
    }
    // Remembered so that the next call, on an empty stack, can be shown to leave myProp as it was.
    SceneObject* last = carrier.myProp.Get();
    carrier.CloseMyBricks(false, nullptr);  // empty stack: nothing happens
    EXPECT_EQ(carrier.myProp.Get(), last);
}

// Slots under two parents, turned and moved, listed in turn: the order goes
// by each slot's world height as its transform gives it, whichever parent
// the slot before it had.
TEST(CarriedStackTest, SlotsUnderTurnedParentsGoByTheirWorldHeight) {
    Engine engine;
    SceneObject& base = engine.scene.CreateObject("Base");
    base.transform.SetPosition({0, 2, 0});
    SceneObject& tipped = base.AddChild("Tipped");
    tipped.transform.SetLocalEuler({-70, 30, 0});  // local z points mostly up
    SceneObject& lifted = base.AddChild("Lifted");
    lifted.transform.SetLocalPosition({1, 0.45f, 0});
    lifted.transform.SetLocalScale(glm::vec3(0.5f));
    const struct {
        SceneObject* parent;
        glm::vec3 at;
    } layout[] = {
        {&tipped, {0, 0.2f, 0}},  {&lifted, {0, 0.6f, 0}},    {&tipped, {0, 0, 0.9f}},
        {&lifted, {0, -0.4f, 0}}, {&tipped, {0, 0.6f, 0.1f}}, {&lifted, {0, 1.6f, 0}},
    };
    std::vector<Ref<SceneObject>> slots;
    for (const auto& slot : layout) {
        SceneObject& object = slot.parent->AddChild("Slot");
        object.transform.SetLocalPosition(slot.at);
        slots.emplace_back(object);
    }
    // Every pattern of occupied slots, against the heights read one by one.
    for (unsigned pattern = 0; pattern < (1u << slots.size()); ++pattern) {
        // Bit i of the pattern says whether slot i is occupied, so six slots give 64 patterns,
        // from all free to all occupied. An index equal to the slot count stands for "none found
        // yet".
        size_t top = slots.size(), lowestFree = slots.size();
        for (size_t i = 0; i < slots.size(); ++i) {
            const bool occupied = (pattern >> i) & 1u;
            slots[i]->SetActiveFlag(occupied);
            const float y = slots[i]->transform.position().y;
            // Each slot competes for one of the two answers: the highest of the occupied or the
            // lowest of the free. The strict comparisons below keep the earlier slot on equal
            // heights.
            size_t& pick = occupied ? top : lowestFree;
            if (pick == slots.size() || (occupied ? y > slots[pick]->transform.position().y
                                                  : y < slots[pick]->transform.position().y)) {
                pick = i;
            }
        }
        // With nothing occupied there is no top slot, and with everything occupied there is no
        // free one; both calls must then return null.
        EXPECT_EQ(CarriedStack::TopOccupiedSlot(slots),
                  top < slots.size() ? slots[top].Get() : nullptr)
            << pattern;
        EXPECT_EQ(CarriedStack::LowestFreeSlot(slots),
                  lowestFree < slots.size() ? slots[lowestFree].Get() : nullptr)
            << pattern;
    }
}

TEST(CarriedStackTest, SlotsFillLowestFirstAndEmptyTopFirstWithTiesInListOrder) {
    StackWorld s({1.0f, 0.5f, 0.5f, 2.0f});
    {
        SCOPED_TRACE("player");
        CheckStackOrder(s, *s.player);
    }
    {
        SCOPED_TRACE("opponent");
        CheckStackOrder(s, *s.enemy);
    }
}

TEST(CarriedStackTest, AFilledSlotWearsTheTakenMaterialAndKindAndGrowsBackToItsSize) {
    StackWorld s({0.0f});
    SceneObject& slot = *s.player->myCollectPos[0];
    AssetRef<Material> metal = s.w.levels->materialList[kMetal];
    s.player->CollectEffect(metal, s.Prop(kMetal), false, Color::White());
    EXPECT_TRUE(slot.activeFlag());
    // Read before any frame runs: filling sets the size to zero, and the growth happens over the
    // frames that follow.
    EXPECT_EQ(slot.transform.localScale(), glm::vec3(0.0f));
    EXPECT_EQ(slot.FindComponent<PropTyper>()->myIndex, kMetal);
    s.w.engine.RunSeconds(0.25);
    EXPECT_EQ(slot.transform.localScale(), glm::vec3(0.5f));
    EXPECT_EQ(slot.FindComponent<Renderer>()->assetMaterial, metal) << "after the slot's typing";
}

TEST(CarriedStackTest, PlayerSoundsEachFilledSlotAndShowsTheArrowFromMaxCollectCount) {
    struct Case {
        const char* name;
        int maxCollectCount;
        int collects;
        size_t sounds;
        bool arrow;
    };
    // There are three slots. With a limit of 5, three collects fill them without reaching the
    // limit, so the arrow waits for a fourth collect, which finds no slot: it makes no sound but
    // shows the arrow.
    const Case cases[] = {
        {"one below the limit", 3, 2, 2, false},
        {"at the limit", 3, 3, 3, true},
        {"limit above the slots, all full", 5, 3, 3, false},
        {"limit above the slots, one more", 5, 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackWorld s({0.0f, 1.0f, 2.0f});
        s.player->maxCollectCount = c.maxCollectCount;
        const size_t before = s.Sounds();
        for (int i = 0; i < c.collects; ++i) {
            s.player->CollectEffect(s.Look(), s.Prop(kBrick), false, Color::White());
        }
        // Lets the requested sounds reach the recording before they are counted.
        s.w.engine.RunFrame();
        EXPECT_EQ(s.Sounds() - before, c.sounds);
        EXPECT_EQ(s.arrow->activeFlag(), c.arrow);
        s.player->CloseMyBricks(false, nullptr);
        EXPECT_FALSE(s.arrow->activeFlag()) << "a delivery step hides it";
    }
}

TEST(CarriedStackTest, OpponentMaterialLoadPlaysNoSoundAndLeavesTheArrowAlone) {
    StackWorld s({0.0f});
    const size_t before = s.Sounds();
    s.enemy->CollectEffect(s.Look(), s.Prop(kBrick), false, Color::White());
    s.w.engine.RunFrame();
    EXPECT_EQ(s.Sounds(), before);
    EXPECT_FALSE(s.arrow->activeFlag());
    // Switched on by hand, because an arrow that was already off could not show that the
    // opponent's delivery step leaves it alone.
    s.arrow->SetActiveFlag(true);
    s.enemy->CloseMyBricks(false, nullptr);
    EXPECT_TRUE(s.arrow->activeFlag());
}

TEST(CarriedStackTest, PaintCollectFillsInWholeStepsUpTo95ThenOnlyShowsTheArrow) {
    struct Case {
        const char* name;
        bool opponent;
        float level;
        int fillExponent;
        float after;
        float weight;
        bool arrow;
    };
    // A fill adds 5 divided by the resolution in whole numbers: 5 for 1, 2 for 2, 0 for 6. At
    // exactly 95 it still runs and reaches 100; above 95 the level stays, the tank is drawn full
    // with weight 100 and the arrow appears.
    const Case cases[] = {
        {"player at 95.0", false, 95.0f, 1, 100.0f, 100.0f, false},
        {"player at 95.5", false, 95.5f, 1, 95.5f, 100.0f, true},
        {"player, resolution 2 adds 5/2 = 2", false, 20.0f, 2, 22.0f, 22.0f, false},
        {"player, resolution 6 adds nothing", false, 20.0f, 6, 20.0f, 20.0f, false},
        {"player, resolution 0 taken as 1", false, 20.0f, 0, 25.0f, 25.0f, false},
        {"opponent at 95", true, 95.0f, 1, 100.0f, 100.0f, false},
        {"opponent at 96", true, 96.0f, 1, 96.0f, 100.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackWorld s({0.0f});
        PropTyper& paint = s.Prop(kPaint, 1, kRed);
        MorphRenderer* fill = c.opponent ? s.enemy->paintFill.Get() : s.player->paintFill.Get();
        // Hidden first, so that its flag afterwards tells whether the fill branch ran.
        fill->sceneObject().SetActiveFlag(false);
        float level = 0.0f;
        size_t carried = 0;
        if (c.opponent) {
            // The opponent keeps its level as an integer; the opponent cases use whole levels, so
            // the cast loses nothing.
            s.enemy->paintFillValue = static_cast<int>(c.level);
            s.enemy->CollectEffect(nullptr, paint, true, kRed);
            level = static_cast<float>(s.enemy->paintFillValue);
            carried = s.enemy->paintTypeList.size();
        } else {
            s.player->paintFillValue = c.level;
            s.player->fillExponent = c.fillExponent;
            s.player->CollectEffect(nullptr, paint, true, kRed);
            level = s.player->paintFillValue;
            carried = s.player->paintTypeList.size();
        }
        EXPECT_EQ(level, c.after);
        EXPECT_EQ(fill->GetBlendShapeWeight(0), c.weight);
        EXPECT_EQ(s.arrow->activeFlag(), c.arrow);
        EXPECT_EQ(fill->sceneObject().activeFlag(), !c.arrow) << "shown only by a fill";
        EXPECT_EQ(carried, 1u) << "the paint is carried either way";
        // Paint goes to the tank and the paint list, never into a stack slot.
        EXPECT_TRUE(CarriedStack::OccupiedCount(s.player->myCollectPos) == 0 &&
                    CarriedStack::OccupiedCount(s.enemy->myCollectPos) == 0);
    }
}

TEST(CarriedStackTest, PaintDrainGoesOneStepBelowZeroBeforeHidingTheTank) {
    struct Case {
        const char* name;
        bool opponent;
        int fillExponent;
        float firstLevel;
    };
    // A drain takes 1 divided by the resolution, here with fractions: resolution 2 gives 0.5,
    // while the fill at the same resolution adds a whole 2.
    const Case cases[] = {
        {"player", false, 1, -1.0f},
        {"player, resolution 2", false, 2, -0.5f},
        {"opponent", true, 1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackWorld s({0.0f});
        MorphRenderer* fill = c.opponent ? s.enemy->paintFill.Get() : s.player->paintFill.Get();
        s.player->fillExponent = c.fillExponent;
        // Reads the level anew on each call, as a float for both carriers, so the checks below can
        // be shared.
        auto level = [&] {
            return c.opponent ? static_cast<float>(s.enemy->paintFillValue)
                              : s.player->paintFillValue;
        };
        auto drain = [&] {
            if (c.opponent) {
                s.enemy->CloseMyBricks(true, nullptr);
            } else {
                s.player->CloseMyBricks(true, nullptr);
            }
        };
        s.arrow->SetActiveFlag(true);
        drain();  // from 0
        // A level of 0 still counts as drainable, so the first step ends below zero and the tank
        // stays visible with a negative weight.
        EXPECT_EQ(level(), c.firstLevel);
        EXPECT_EQ(fill->GetBlendShapeWeight(0), c.firstLevel);
        EXPECT_TRUE(fill->sceneObject().activeFlag());
        EXPECT_FALSE(s.arrow->activeFlag());
        // Raised again to tell the two steps apart: the first hid it, the second must not.
        s.arrow->SetActiveFlag(true);
        drain();  // below 0: the tank body goes, the level stays
        EXPECT_EQ(level(), c.firstLevel);
        EXPECT_EQ(fill->GetBlendShapeWeight(0), 0.0f);
        EXPECT_FALSE(fill->sceneObject().activeFlag());
        EXPECT_TRUE(s.arrow->activeFlag()) << "the arrow is left alone below zero";
    }
}

TEST(CarriedStackTest, TankShowsTheTopPaintChosenBeforeTheDeliveredOneLeaves) {
    StackWorld s({0.0f});
    PlayerDisplay& player = *s.player;
    // Blue and red share index 2, so the choice between them rests on the order of collecting;
    // green has the lower index.
    PropTyper& green = s.Prop(kPaint, 1, kGreen);
    PropTyper& blue = s.Prop(kPaint, 2, kBlue);
    PropTyper& red = s.Prop(kPaint, 2, kRed);
    // Far enough from both ends that no fill below is refused and no drain reaches the branch that
    // hides the tank.
    player.paintFillValue = 50.0f;
    // Goes through the renderer each time instead of keeping the material, so it reads whichever
    // material the tank is using at that moment.
    auto tank = [&] { return player.paintFill->assetMaterial->color; };

    // White is passed as the colour, yet the tank has to end on the green of the prop's paint
    // mesh.
    player.CollectEffect(nullptr, green, true, Color::White());
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(tank(), kGreen);
    player.CollectEffect(nullptr, blue, true, Color::White());
    player.CollectEffect(nullptr, red, true, Color::White());
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(tank(), kBlue) << "greatest index, first collected among equals";
    EXPECT_EQ(s.tankMaterial->color, Color::White()) << "the shared asset is untouched";

    // The gate delivers the last collected entry each step.
    player.CloseMyBricks(true, red);
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(tank(), kBlue);
    // Blue is removed in this step, but the tank colour is picked before the removal, so the tank
    // lags one delivery behind the list.
    player.CloseMyBricks(true, blue);
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(tank(), kBlue) << "chosen while blue was still carried";
    ASSERT_EQ(player.paintTypeList.size(), 1u);
    EXPECT_EQ(player.paintTypeList[0].Get(), &green);

    player.CloseMyBricks(true, blue);  // no longer carried: nothing removed, still recoloured
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(tank(), kGreen);
    ASSERT_EQ(player.paintTypeList.size(), 1u);
    player.CloseMyBricks(true, green);
    EXPECT_TRUE(player.paintTypeList.empty());
    // The level is noted because a further drain on the empty list must still lower it by one step
    // while the list stays empty.
    const float level = player.paintFillValue;
    player.CloseMyBricks(true, green);  // empty list: only the level moves
    EXPECT_EQ(player.paintFillValue, level - 1.0f);
    EXPECT_TRUE(player.paintTypeList.empty());
}

TEST(CarriedStackTest, OpponentPaintMovesInWholeUnitsAndTheTankEndsOnTheTopPaint) {
    StackWorld s({0.0f});
    EnemyDisplay& enemy = *s.enemy;
    // The greater index is collected first, so the last paint taken and the top paint differ and
    // the tank has to settle on the top one. Two fills of 5 make the level 10.
    enemy.CollectEffect(nullptr, s.Prop(kPaint, 3, kRed), true, kRed);
    enemy.CollectEffect(nullptr, s.Prop(kPaint, 1, kGreen), true, kGreen);
    EXPECT_EQ(enemy.paintFillValue, 10);
    EXPECT_EQ(enemy.paintFill->GetBlendShapeWeight(0), 10.0f);
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(enemy.paintFill->assetMaterial->color, kRed) << "the top paint shows last";
    // Delivers green, the last entry. Red is still carried and keeps the tank, and the level drops
    // by one whole unit to 9.
    enemy.CloseMyBricks(true, enemy.paintTypeList.back());
    s.w.engine.RunSeconds(1.05);
    EXPECT_EQ(enemy.paintFill->assetMaterial->color, kRed);
    EXPECT_EQ(enemy.paintFillValue, 9);
    EXPECT_EQ(enemy.paintTypeList.size(), 1u);
}

}  // namespace
}  // namespace stackyard
