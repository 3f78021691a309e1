#include <gtest/gtest.h>

#include "game/gates/NextKindsSign.h"
#include "tests/game/race/RaceWorld.h"

namespace stackyard {
namespace {

using testing::RaceWorld;

TEST(NextKindsSignTest, WordsNameTheFirstRunsInTheOrderTheHouseTakesThem) {
    NextKindsSign sign;
    sign.kindNames = {"BRICKS", "METAL", "WOOD"};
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
        {{7}, 1, "NEEDS <b>1 PIECES</b>"},
    };
    for (const auto& c : cases) {
        sign.runs = c.runs;
        EXPECT_EQ(sign.Words(c.kinds), c.words);
    }
    sign.kindColors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
    sign.runs = 1;
    EXPECT_EQ(sign.Words({2}), "NEEDS <color=#0000ff><b>1 WOOD</b></color>");
}

// On a gate the sign follows the pieces: the lowest unfilled first, and it
// changes as they are built.
TEST(NextKindsSignTest, FollowsTheGatesUnfilledPiecesLowestFirst) {
    RaceWorld w({kWood, kBrick, kBrick});
    SceneObject& board = w.engine.scene.CreateObject("Sign");
    auto& label = board.AttachComponent<RichText>();
    auto& sign = board.AttachComponent<NextKindsSign>();
    sign.gate = w.gate;
    sign.label = &label;
    sign.kindNames = {"BRICKS", "METAL", "WOOD"};
    w.engine.RunSeconds(0.3);  // the gate hides its pieces
    EXPECT_EQ(label.text, "NEEDS <b>1 WOOD</b>, then <b>2 BRICKS</b>");
    w.gate->NextPiece()->SetActiveFlag(true);  // the wood is built
    w.engine.RunFrame();
    EXPECT_EQ(label.text, "NEEDS <b>2 BRICKS</b>");
}

}  // namespace
}  // namespace stackyard
