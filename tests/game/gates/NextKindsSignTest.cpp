/*
 * Checks the words of a sign that tells which kinds of pieces a gate still needs. The first test
 * calls Words directly on lists of kinds. The others put the sign and its label in a RaceWorld,
 * wait until the gate has hidden its pieces, make a change and compare the label once frames have
 * run. The sign's fields are reached by name through SetField, so renaming one means changing the
 * strings here as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/gates/NextKindsSign.h"
#include "tests/game/race/RaceWorld.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::RaceWorld;

// Equal neighbours are merged into runs and only the first `runs` of them are named. {0, 0, 2, 2,
// 1} gives 2 bricks, 2 wood, 1 metal, so a limit of 2 leaves out the metal. Runs are not totals:
// {2, 0, 2} with a limit of 1 says 1 WOOD though two are in the list. A kind is an index into the
// name lists, and one beyond their end, such as 7, becomes PIECE or PIECES.
TEST(NextKindsSignTest, WordsNameTheFirstRunsInTheOrderTheHouseTakesThem) {
    NextKindsSign sign;
    SetField<std::vector<std::string>>(sign, "kindNames", {"BRICKS", "METAL", "WOOD"});
    SetField<std::vector<std::string>>(sign, "kindNamesOne", {"BRICK", "METAL", "WOOD"});
    const struct {
        std::vector<int> kinds;
        int runs;
        const char* words;
    } cases[] = {
        {{}, 2, ""},
        {{0, 0, 0}, 2, "NEEDS <b>3 BRICKS</b>"},
        {{0, 0, 2, 2, 1}, 2, "NEEDS <b>2 BRICKS</b>, then <b>2 WOOD</b>"},
        {{0, 0, 2, 2, 1}, 3, "NEEDS <b>2 BRICKS</b>, then <b>2 WOOD</b>, then <b>1 METAL</b>"},
        {{2, 0, 2}, 1, "NEEDS <b>1 WOOD</b>"},
        // One of a kind is named in the singular, in any run.
        {{0, 2, 2}, 2, "NEEDS <b>1 BRICK</b>, then <b>2 WOOD</b>"},
        {{2, 2, 0}, 2, "NEEDS <b>2 WOOD</b>, then <b>1 BRICK</b>"},
        {{7}, 1, "NEEDS <b>1 PIECE</b>"},
        {{7, 7}, 1, "NEEDS <b>2 PIECES</b>"},
    };
    for (const auto& c : cases) {
        SetField<int>(sign, "runs", c.runs);
        EXPECT_EQ(sign.Words(c.kinds), c.words);
    }
    // Colours are set only after the table has run, since with them the words gain colour tags.
    // Kind 2 takes the third colour, {0, 0, 1, 1}, which is written #0000ff: two hex digits each
    // for red, green and blue, and none for alpha.
    SetField<std::vector<Color>>(sign, "kindColors",
                                 {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}});
    SetField<int>(sign, "runs", 1);
    EXPECT_EQ(sign.Words({2}), "NEEDS <color=#0000ff><b>1 WOOD</b></color>");
}

// On a gate the sign follows the pieces: the lowest unfilled first, and it
// changes as they are built.
TEST(NextKindsSignTest, FollowsTheGatesUnfilledPiecesLowestFirst) {
    RaceWorld w({kWood, kBrick, kBrick});
    SceneObject& board = w.engine.scene.CreateObject("Sign");
    auto& label = board.AttachComponent<RichText>();
    auto& sign = board.AttachComponent<NextKindsSign>();
    SetField<Ref<GateDisplay>>(sign, "gate", w.gate);
    SetField<Ref<RichText>>(sign, "label", &label);
    SetField<std::vector<std::string>>(sign, "kindNames", {"BRICKS", "METAL", "WOOD"});
    // Until they are hidden the pieces are active and would count as built, so the sign has
    // nothing useful to say before this wait.
    w.engine.RunSeconds(0.3);  // the gate hides its pieces
    EXPECT_EQ(label.text, "NEEDS <b>1 WOOD</b>, then <b>2 BRICKS</b>");
    // Building is just the active flag: the lowest open piece is switched on and its run drops out
    // of the words.
    w.gate->NextPiece()->SetActiveFlag(true);  // the wood is built
    w.engine.RunFrame();
    EXPECT_EQ(label.text, "NEEDS <b>2 BRICKS</b>");
}

// The sign reads the pieces again only when one of them changed: every kind of
// change it can miss, made after it has read them, shows on the next frame.
TEST(NextKindsSignTest, FollowsEveryChangeToThePiecesItRead) {
    const struct {
        const char* name;
        std::function<void(RaceWorld&, SceneObject& lift)> change;
        const char* words;
    } cases[] = {
        {"nothing", [](RaceWorld&, SceneObject&) {}, "NEEDS <b>1 WOOD</b>, then <b>2 BRICKS</b>"},
        {"the lowest built",
         [](RaceWorld& w, SceneObject&) { w.gate->NextPiece()->SetActiveFlag(true); },
         "NEEDS <b>2 BRICKS</b>"},
        {"a piece moved below the others",
         [](RaceWorld& w, SceneObject&) {
             // From height 1 to -1, below the wood at 0. The order becomes brick, wood, brick,
             // which is three runs of one; the sign names the first two, so the last brick is not
             // mentioned.
             w.gate->pieceList[1]->transform.SetLocalPosition({0, -1, 0});
         },
         "NEEDS <b>1 BRICKS</b>, then <b>1 WOOD</b>"},
        {"the object a piece hangs from moved",
         [](RaceWorld&, SceneObject& lift) {
             // The brick's own local position stays as it was; only its parent moves. A check that
             // compared local positions alone would not notice that the brick now lies lowest.
             lift.transform.SetLocalPosition({0, -5, 0});
         },
         "NEEDS <b>1 BRICKS</b>, then <b>1 WOOD</b>"},
        {"a piece moved to another parent",
         [](RaceWorld& w, SceneObject&) {
             SceneObject& low = w.gate->sceneObject().AddChild("Low");
             low.transform.SetLocalPosition({0, -5, 0});
             // The new parent settles in a frame of its own, so that the change of parent is the
             // only thing left for the sign to notice.
             w.engine.RunFrame();
             // With false the piece keeps its local position, so it drops by the parent's 5 units
             // and becomes the lowest, though its local numbers are unchanged.
             w.gate->pieceList[1]->SetParent(&low, false);
         },
         "NEEDS <b>1 BRICKS</b>, then <b>1 WOOD</b>"},
        {"a piece's kind changed",
         [](RaceWorld& w, SceneObject&) {
             // The heights stay as they are, but the kinds now read wood, wood, brick, so the
             // first run grows to two.
             w.gate->pieceList[1]->FindComponent<PropTyper>()->SetKind(kWood);
         },
         "NEEDS <b>2 WOOD</b>, then <b>1 BRICKS</b>"},
        {"another object in the list",
         [](RaceWorld& w, SceneObject&) {
             SceneObject& metal = w.gate->sceneObject().AddChild("Metal");
             // Hidden, because an active piece counts as built and would be left out of the words.
             metal.SetActiveFlag(false);
             metal.transform.SetLocalPosition({0, -2, 0});
             metal.AttachComponent<PropTyper>().myIndex = kMetal;
             // The old wood piece still exists in the scene but is no longer in the list, so WOOD
             // has to vanish from the words. The list keeps its length, so comparing sizes would
             // not reveal the swap.
             w.gate->pieceList[0] = metal;
         },
         "NEEDS <b>1 METAL</b>, then <b>2 BRICKS</b>"},
        {"a piece's typing gone",
         [](RaceWorld& w, SceneObject&) {
             // The piece itself remains, hidden and in the list. Without a PropTyper it has no
             // kind to name, so it is skipped.
             w.engine.scene.Destroy(*w.gate->pieceList[0]->FindComponent<PropTyper>());
         },
         "NEEDS <b>2 BRICKS</b>"},
        {"a piece gone",
         [](RaceWorld& w, SceneObject&) { w.engine.scene.Destroy(*w.gate->pieceList[0]); },
         "NEEDS <b>2 BRICKS</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaceWorld w({kWood, kBrick, kBrick});
        // The last brick hangs from an object of its own, at the same height.
        SceneObject& lift = w.gate->sceneObject().AddChild("Lift");
        // This gives the case that moves the parent something to move without touching the piece.
        w.gate->pieceList[2]->SetParent(&lift);
        SceneObject& board = w.engine.scene.CreateObject("Sign");
        auto& label = board.AttachComponent<RichText>();
        auto& sign = board.AttachComponent<NextKindsSign>();
        SetField<Ref<GateDisplay>>(sign, "gate", w.gate);
        SetField<Ref<RichText>>(sign, "label", &label);
        // No singular names are given here, so a single brick reads "1 BRICKS" in the expected
        // words.
        SetField<std::vector<std::string>>(sign, "kindNames", {"BRICKS", "METAL", "WOOD"});
        w.engine.RunSeconds(0.3);  // the gate hides its pieces
        // Proves the sign has already read the pieces. Without it a case could pass on a first
        // reading, which would say nothing about noticing a change.
        ASSERT_EQ(label.text, "NEEDS <b>1 WOOD</b>, then <b>2 BRICKS</b>");
        c.change(w, lift);
        w.engine.RunFrame();
        w.engine.RunFrame();
        EXPECT_EQ(label.text, c.words);
    }
}

// On a paint gate the open pieces are the shown, unpainted ones.
TEST(NextKindsSignTest, FollowsThePaintOfAPaintGate) {
    const struct {
        const char* name;
        std::function<void(RaceWorld&)> change;
        const char* words;
    } cases[] = {
        {"a piece painted",
         [](RaceWorld& w) { w.gate->pieceList[0]->FindComponent<PropTyper>()->painted = true; },
         "NEEDS <b>2 PAINT</b>"},
        {"a piece hidden", [](RaceWorld& w) { w.gate->pieceList[2]->SetActiveFlag(false); },
         "NEEDS <b>2 PAINT</b>"},
        {"a piece painted, then unpainted",
         [](RaceWorld& w) {
             // The count goes from 3 to 2 and back to 3. The frame in the middle makes the sign
             // read the painted state, so the return to 3 has to come from a new reading and not
             // from the words it began with.
             auto* typing = w.gate->pieceList[0]->FindComponent<PropTyper>();
             typing->painted = true;
             w.engine.RunFrame();
             typing->SetKind(kWood);  // paint houses show paint whatever the kind
             typing->painted = false;
         },
         "NEEDS <b>3 PAINT</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaceWorld w({kBrick, kBrick, kBrick}, 20, true);
        SceneObject& board = w.engine.scene.CreateObject("Sign");
        auto& label = board.AttachComponent<RichText>();
        auto& sign = board.AttachComponent<NextKindsSign>();
        SetField<Ref<GateDisplay>>(sign, "gate", w.gate);
        SetField<Ref<RichText>>(sign, "label", &label);
        // The pieces are typed as brick, yet the sign uses the fourth name, PAINT, because the
        // gate is a paint gate.
        SetField<std::vector<std::string>>(sign, "kindNames", {"BRICKS", "METAL", "WOOD", "PAINT"});
        w.engine.RunSeconds(0.3);
        ASSERT_EQ(label.text, "NEEDS <b>3 PAINT</b>");
        c.change(w);
        w.engine.RunFrame();
        EXPECT_EQ(label.text, c.words);
    }
}

}  // namespace
}  // namespace stackyard
