/*
 * Checks what a gate sets up when a level starts and what a later refresh changes: which pieces
 * count as filled, the label texts, the piece markers, the zone arrows and the stage caption. Most
 * tests start a level from templates, let 0.25 s pass so that the gate's delayed first refresh has
 * run, and then read the running gate. GateWorld wraps that start for one gate, and its Show fills
 * pieces and refreshes in one go. The authoring check is the exception: it works on a template
 * directly, with no level started.
 */
#include <gmock/gmock.h>

#include "game/materials/ZoneDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "tests/game/GameWorld.h"
#include "tests/game/LevelParts.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::GameWorld;
using testing::Piece;

// The game world with one gate in both level templates, started at `level`.
struct GateWorld {
    explicit GateWorld(const std::vector<Piece>& pieces, bool paint = false, int index = 1,
                       int floor = 0, int level = 0) {
        // The loop variable hides the int parameter of the same name inside the loop only; the
        // SetInt after it writes the number again. Both templates get the gate, so whichever of
        // them the stored number selects, gateList has an entry.
        for (Template* level : {&w.levelA, &w.levelB}) {
            AddGate(level->root(), pieces, paint, index, floor);
        }
        // The number has to be in the store before Start, since the stage caption already depends
        // on it when the constructor returns.
        w.engine.store->SetInt("Level", level);
        w.Start();
        // This is the running gate, taken from the list it registers in, not the template's gate
        // that AddGate returned. Throwing when there is none makes the test fail here instead of
        // crashing later on a null pointer.
        gate = w.levels->gateList.empty() ? nullptr
                                          : w.levels->gateList[0]->FindComponent<GateDisplay>();
        if (!gate) {
            throw std::runtime_error("the gate did not register");
        }
    }
    SceneObject& PieceAt(size_t i) { return *gate->pieceList[i]; }
    // Activating a piece is what counts as filling it in a material gate. The single WriteText
    // comes after the loop, so several pieces filled together give one refresh, with no marker or
    // label states in between.
    void Show(std::initializer_list<size_t> pieces) {
        for (size_t i : pieces) {
            PieceAt(i).SetActiveFlag(true);
        }
        gate->WriteText();
    }
    std::vector<bool> Markers() {
        std::vector<bool> on;
        for (const auto& marker : gate->arrowList) {
            on.push_back(marker->activeFlag());
        }
        return on;
    }
    bool Shown(const Ref<RichText>& label) { return label->sceneObject().activeFlag(); }
    float Z(const Ref<RichText>& label) { return label->transform().position().z; }

    GameWorld w;
    GateDisplay* gate = nullptr;
};

using Markers = std::vector<bool>;
// Markers stand in the order brick, metal, wood, so the wood marker is the third and the middle
// one is for metal.
const Markers kBrickMarker{true, false, false};
const Markers kWoodMarker{false, false, true};

TEST(GateSetupTest, MaterialGateHidesItsPiecesAfterAFifthOfASecondAndCountsEachKind) {
    // Brick and wood pieces in pairs at four heights; a wood piece is first at
    // the bottom, so it needs filling first.
    GateWorld g({{kWood, 0},
                 {kBrick, 0},
                 {kBrick, 1},
                 {kBrick, 1},
                 {kWood, 2},
                 {kBrick, 2},
                 {kBrick, 3},
                 {kWood, 3}});
    EXPECT_EQ(g.w.levels->gateList.size(), 1u);
    EXPECT_EQ(FieldOf<std::vector<Ref<SceneObject>>>(*g.gate, "myBrickList").size(), 5u);
    EXPECT_EQ(FieldOf<std::vector<Ref<SceneObject>>>(*g.gate, "myWoodList").size(), 3u);
    EXPECT_TRUE(FieldOf<std::vector<Ref<SceneObject>>>(*g.gate, "myMetalList").empty());
    // At 0.15 s the gate is still as authored; the next 0.1 s carries the clock past the 0.2 s
    // delay, after which the pieces are hidden and counted.
    g.w.engine.RunSeconds(0.15);
    EXPECT_EQ(g.gate->myBrickText->text, "authored");
    EXPECT_TRUE(g.PieceAt(0).activeFlag());

    g.w.engine.RunSeconds(0.1);
    EXPECT_EQ(g.gate->myBrickText->text, "0/5");
    EXPECT_EQ(g.gate->myWoodText->text, "0/3");
    for (const auto& piece : g.gate->pieceList) {
        EXPECT_FALSE(piece->activeFlag());
    }
    EXPECT_EQ(g.Markers(), kWoodMarker);  // ties at the bottom go by list order

    g.Show({0});
    EXPECT_EQ(g.Markers(), kBrickMarker);
    // Pieces 1, 2, 3 and 5 are four of the five bricks. Left over are wood 4 at height 2, brick 6
    // at height 3 and wood 7 at height 3, so the lowest is wood and the marker changes back.
    g.Show({1, 2, 3, 5});
    EXPECT_EQ(g.gate->myBrickText->text, "4/5");
    EXPECT_EQ(g.Markers(), kWoodMarker);

    // The fifth brick: written 5/5, hidden in the same refresh, and the wood
    // label slides to where the brick label stood.
    const float brickZ = g.Z(g.gate->myBrickText);
    // Both positions are read before the fifth brick is shown, because that refresh starts the
    // slide that moves the wood label.
    const float woodZ = g.Z(g.gate->myWoodText);
    g.Show({6});
    EXPECT_EQ(g.gate->myBrickText->text, "5/5");
    EXPECT_FALSE(g.Shown(g.gate->myBrickText));
    EXPECT_EQ(g.gate->myWoodText->text, "1/3");
    // After half a second the label must be strictly between the two places, which proves that it
    // slides and does not jump. At 1.05 s in total it must have arrived.
    g.w.engine.RunSeconds(0.5);
    EXPECT_GT(g.Z(g.gate->myWoodText), woodZ);
    EXPECT_LT(g.Z(g.gate->myWoodText), brickZ);
    g.w.engine.RunSeconds(0.55);
    EXPECT_FLOAT_EQ(g.Z(g.gate->myWoodText), brickZ);

    // Complete: both labels gone, the last marker stays on.
    g.Show({4, 7});
    EXPECT_EQ(g.gate->myWoodText->text, "3/3");
    EXPECT_FALSE(g.Shown(g.gate->myWoodText));
    // With nothing left to fill there is no next kind to switch the markers to, so they keep the
    // state of the refresh before, when woods 4 and 7 were the only pieces left.
    EXPECT_EQ(g.gate->NextPiece(), nullptr);
    EXPECT_EQ(g.Markers(), kWoodMarker);
}

TEST(GateSetupTest, AKindWithNoPiecesHidesItsLabelAtTheFirstRefresh) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        // woodSlides tells whether the wood label ends at the brick label's place. It does so only
        // when the brick label is hidden and leaves that place free.
        bool brickShown, woodShown, woodSlides;
    };
    const Case cases[] = {
        {"no bricks", {{kWood, 0}, {kWood, 1}}, false, true, true},
        {"no woods", {{kBrick, 0}, {kBrick, 1}}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g(c.pieces);
        const float brickZ = g.Z(g.gate->myBrickText);
        const float woodZ = g.Z(g.gate->myWoodText);
        // Long enough for the 0.2 s delay and the whole slide after it, which takes no more than
        // 1.05 s.
        g.w.engine.RunSeconds(1.5);
        EXPECT_EQ(g.Shown(g.gate->myBrickText), c.brickShown);
        EXPECT_EQ(g.Shown(g.gate->myWoodText), c.woodShown);
        EXPECT_FLOAT_EQ(g.Z(g.gate->myWoodText), c.woodSlides ? brickZ : woodZ);
    }
}

TEST(GateSetupTest, StageCaptionByGateKindAndLevelParityAndLastGateDecides) {
    struct Case {
        bool paint;
        int level;
        const char* caption;
    };
    const Case cases[] = {{false, 0, "ROOF"},
                          {false, 1, "BUILDING"},
                          {false, 4, "ROOF"},
                          {true, 0, "Paint"},
                          {true, 1, "Paint"}};
    for (const Case& c : cases) {
        // The level number is part of the trace because captions repeat: ROOF0 and ROOF4 are
        // different cases.
        SCOPED_TRACE(c.caption + std::to_string(c.level));
        GateWorld g({{kBrick, 0}}, c.paint, 1, 0, c.level);
        EXPECT_EQ(g.w.canvas->fillAreaTypeText->text, c.caption);
    }

    GameWorld w;
    AddGate(w.levelA.root(), {{kBrick, 0}}, true, 1, 0, "PaintGate");
    // Added after the paint gate, so the caption must end as the material gate's ROOF and not as
    // Paint.
    AddGate(w.levelA.root(), {{kBrick, 0}}, false, 2, 0, "MaterialGate");
    w.Start();
    EXPECT_EQ(w.levels->gateList.size(), 2u);
    EXPECT_EQ(w.canvas->fillAreaTypeText->text, "ROOF");
}

TEST(GateSetupTest, PaintGateCountsPaintedPiecesAndTintsByTheFirstUnpaintedInListOrder) {
    GameWorld w;
    std::vector<Piece> pieces = {{0, 3, 1}, {0, 0, 0}, {0, 0, 2}, {0, 1, 0}, {0, 2, 2}, {0, 2, 1}};
    GateDisplay& authored = AddGate(w.levelA.root(), pieces, true);
    // Marked on the template before the start, so the first refresh already counts two of the six
    // pieces as painted.
    for (size_t painted : {1u, 3u}) {
        authored.pieceList[painted]->FindComponent<PropTyper>()->painted = true;
    }
    LevelManager& levels = *w.sceneTemplate.root().FindInTree<LevelManager>(true);
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    levels.houseColorList = {red, green, blue};
    levels.houseMaterialList = {std::make_shared<Material>(), std::make_shared<Material>(),
                                std::make_shared<Material>()};
    w.Start();
    GateDisplay& gate = *w.levels->gateList[0]->FindComponent<GateDisplay>();
    w.engine.RunSeconds(0.25);
    // Unlike a material gate, a paint gate keeps its pieces visible; progress is in each piece's
    // painted flag.
    for (const auto& piece : gate.pieceList) {
        EXPECT_TRUE(piece->activeFlag());
    }
    EXPECT_EQ(gate.myBrickText->text, "2/6");
    EXPECT_EQ(gate.myWoodText->text, "2/6");
    // Piece 0 is the highest but first in the list: its colour shows.
    EXPECT_EQ(gate.brick->color, green);
    EXPECT_EQ(gate.wood->color, green);
    // The next piece to paint goes by height, not by list order: of the unpainted 0, 2, 4 and 5,
    // piece 2 is at the bottom. Its colour is blue while the images show green from piece 0, so
    // tint and next piece can differ.
    EXPECT_EQ(gate.NextPaintPiece(), gate.pieceList[2].Get());
    for (const auto& marker : gate.arrowList) {
        EXPECT_FALSE(marker->activeFlag());  // all pieces active: no next piece to mark
    }

    // A colour index the level has no colour for leaves the images as they were.
    gate.pieceList[0]->FindComponent<PropTyper>()->colorIndex = 7;
    // Piece 0 is still the first unpainted one, so this refresh asks for colour 7 of a list that
    // holds only 0 to 2.
    gate.WriteText();
    EXPECT_EQ(gate.brick->color, green);
}

// Zones of kind 0, 1 and 2 (their arrows start on) and a gate whose next piece
// is metal: only gate 1 turns them, and then only the metal zone's stays on.
TEST(GateSetupTest, OnlyGateOneOnFloorZeroPointsAtTheZoneOfTheNextKind) {
    struct Case {
        const char* name;
        int index, floor;
        // The index the gate has once started: gate 1 on floor 2 drops to 0, which goes with its
        // leaving the zone arrows alone.
        int finalIndex;
        std::vector<bool> arrows;
    };
    const Case cases[] = {
        {"gate 1", 1, 0, 1, {false, true, false, false}},
        {"gate 1 on floor 2", 1, 2, 0, {true, true, true, true}},
        {"gate 2", 2, 0, 2, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g({{kMetal, 0}, {kBrick, 1}}, false, c.index, c.floor);
        EXPECT_EQ(g.gate->myIndex, c.finalIndex);
        std::vector<SceneObject*> arrows;
        for (int kind : {0, 1, 2, 1}) {  // the second metal zone is never the first match
            // The zones join zoneList after the start but before the 0.2 s refresh, which is when
            // the gate looks through them.
            SceneObject& zoneObject = g.w.engine.scene.CreateObject("Zone");
            zoneObject.SetActiveFlag(false);  // only its kind and arrow take part here
            auto& zone = zoneObject.AttachComponent<ZoneDisplay>();
            zone.myIndex = kind;
            zone.arrow = g.w.engine.scene.CreateObject("ZoneArrow");
            arrows.push_back(zone.arrow.Get());
            g.w.levels->zoneList.emplace_back(zone);
        }
        g.w.engine.RunSeconds(0.25);
        std::vector<bool> on;
        for (SceneObject* arrow : arrows) {
            on.push_back(arrow->activeFlag());
        }
        EXPECT_EQ(on, c.arrows);
        // The piece markers do not depend on index or floor: all three cases point at metal, even
        // where the zone arrows stay untouched.
        EXPECT_EQ(g.Markers(), (Markers{false, true, false}));
    }

    // No zone of the needed kind: every zone arrow off.
    GateWorld g({{kWood, 0}});
    SceneObject& zoneObject = g.w.engine.scene.CreateObject("Zone");
    zoneObject.SetActiveFlag(false);
    // The kind is left at its default, which must differ from wood's for this case to hold.
    auto& zone = zoneObject.AttachComponent<ZoneDisplay>();
    zone.arrow = g.w.engine.scene.CreateObject("ZoneArrow");
    g.w.levels->zoneList.emplace_back(zone);
    g.w.engine.RunSeconds(0.25);
    EXPECT_FALSE(zone.arrow->activeFlag());
}

TEST(GateSetupTest, NextPieceIsTheLowestUnfilledByWorldHeightWithTiesInListOrder) {
    // Pieces 1 and 3 share the bottom: list order decides. World height counts,
    // not local height, as the upturned gate at the end shows.
    GateWorld g({{kBrick, 2}, {kWood, 0}, {kBrick, 1}, {kMetal, 0}});
    // Until the pieces are hidden they all count as filled and there is no next piece. From here
    // on NextPiece follows each change at once, with no WriteText in between.
    g.w.engine.RunSeconds(0.25);
    EXPECT_EQ(g.gate->NextPiece(), &g.PieceAt(1));
    g.PieceAt(1).SetActiveFlag(true);
    EXPECT_EQ(g.gate->NextPiece(), &g.PieceAt(3));
    // Moves piece 3 one unit above piece 0, the highest so far. Of the unfilled 0, 2 and 3, piece
    // 2 is then the lowest.
    g.PieceAt(3).transform.SetPosition(g.PieceAt(0).transform.position() + glm::vec3(0, 1, 0));
    EXPECT_EQ(g.gate->NextPiece(), &g.PieceAt(2));
    // The turn reverses the world heights but leaves the local ones as they are, so a comparison
    // of local heights would still answer piece 2.
    g.gate->transform().SetWorldEuler({180, 0, 0});  // upside down: the top is now lowest
    EXPECT_EQ(g.gate->NextPiece(), &g.PieceAt(3));
}

TEST(GateSetupTest, CheckNamesTooFewMarkersAndPiecesWithoutTyping) {
    Template level("levels/check");
    GateDisplay& gate = AddGate(level.root(), {{kBrick, 0}, {kWood, 1}});
    AuthoredCheck sound;
    gate.CheckAuthored(sound);
    EXPECT_TRUE(sound.ok());

    gate.arrowList.pop_back();
    SceneObject& bare = level.root().AddChild("Bare");
    gate.pieceList.emplace_back(bare);
    gate.pieceList.emplace_back(nullptr);
    AuthoredCheck check;
    gate.CheckAuthored(check);
    // The check goes on after an error and reports in this order; AddGate made pieces 0 and 1, so
    // the added ones are 2 and 3. The matcher needs its leading colons because stackyard has a
    // testing namespace of its own, which hides the library's.
    EXPECT_THAT(check.errors(),
                ::testing::ElementsAre("arrowList needs three markers (brick, metal, wood), has 2",
                                       "pieceList[2] (Bare) has no PropTyper",
                                       "pieceList[3] names no object"));
}

TEST(GateSetupTest, OpenBlocksReleasesEachBlockIntoTheLevelAndHidesTheGate) {
    GameWorld w;
    GateDisplay& authored = AddGate(w.levelA.root(), {{kBrick, 0}});
    std::vector<Ref<SceneObject>> blocks;
    for (const char* name : {"Block0", "Block1"}) {
        SceneObject& block = authored.sceneObject().AddChild(name);
        block.SetActiveFlag(false);
        block.transform.SetLocalPosition({1, 2, 3});
        blocks.emplace_back(block);
    }
    // Set on the template, while the blocks are read back from the running gate's own list further
    // down.
    SetField<std::vector<Ref<SceneObject>>>(authored, "myBlocksList", blocks);
    authored.sceneObject().transform.SetLocalPosition({10, 0, 0});
    w.Start();
    GateDisplay& gate = *w.levels->gateList[0]->FindComponent<GateDisplay>();
    const size_t listed = w.levels->levelList.size();
    gate.OpenBlocks();
    EXPECT_FALSE(gate.sceneObject().activeFlag());
    ASSERT_EQ(w.levels->levelList.size(), listed + 2);
    Ref<SceneObject> block = FieldOf<std::vector<Ref<SceneObject>>>(gate, "myBlocksList")[1];
    EXPECT_EQ(block->parent(), nullptr);
    // The block is active in the tree although the gate was just hidden, which works only because
    // it is no longer the gate's child.
    EXPECT_TRUE(block->activeInTree());
    // Releasing keeps the world position: the gate's (10, 0, 0) plus the local (1, 2, 3).
    EXPECT_EQ(block->transform.position(), glm::vec3(11, 2, 3));
    EXPECT_EQ(w.levels->levelList.back(), block);

    // A released block has no parent to be removed with, yet a restart must still take it away.
    // The Ref held here tests false once its object is gone.
    w.canvas->RestartGame();
    w.engine.RunFrame();
    EXPECT_FALSE(block);
}

}  // namespace
}  // namespace stackyard
