/*
 * Tests what the game tells the player: race rows, the line explaining a loss, the stack rule
 * card, the marks for lost pieces and the carried count. TeachWorld builds a running race between
 * the player and one rival, and its two deliver methods push pieces into either house so that
 * tests can read the labels afterwards. The card and the marks use a bare HudWorld and are
 * triggered directly, without a delivery.
 */
#include <gmock/gmock.h>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/ui/CarriedCount.h"
#include "game/ui/FinishReport.h"
#include "game/ui/MisfitHint.h"
#include "game/ui/MisfitMarks.h"
#include "game/ui/RaceProgress.h"
#include "platform/ui/FadeGroup.h"
#include "tests/game/LevelParts.h"
#include "tests/game/ui/HudWorld.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::AddSlots;
using testing::HudWorld;
using testing::Piece;

// A running level: the player with six slots and a brick house of three
// pieces, a rival "Rosa" with a house of two, and on the canvas what tells
// the player how the race goes (the race rows, the finish report, the
// carried count).
struct TeachWorld {
    // Works in three stages that cannot be swapped: edit the templates, Start() to build the level
    // from them, then add the rival and tap to play. Race and report first point into the template
    // and are looked up again after Start().
    TeachWorld() {
        SceneObject& body = h.w.playerTemplate.root();
        AddSlots(body, *body.FindComponent<PlayerDisplay>(), 6);
        AddGate(h.w.levelA.root(), {{kBrick, 0}, {kBrick, 1}, {kBrick, 2}});
        h.w.sceneTemplate.root().FindInTree<LevelManager>(true)->wallOpenCount = 1.0f;
        SceneObject& canvas =
            h.w.sceneTemplate.root().FindInTree<CanvasManager>(true)->sceneObject();
        auto label = [&](const char* name) -> Text& {
            return canvas.AddChild(name).AttachComponent<Text>();
        };
        race = &canvas.AttachComponent<RaceProgress>();
        race->playerCount = label("PlayerCount");
        // Two rows for a single rival, so that a test can see the spare one stay hidden. Both
        // start inactive, which means a visible row was switched on by RaceProgress.
        for (int k = 0; k < 2; ++k) {
            SceneObject& row = canvas.AddChild("Row" + std::to_string(k));
            row.SetActiveFlag(false);
            race->rivalRows.emplace_back(row);
            race->rivalNames.emplace_back(row.AddChild("Name").AttachComponent<Text>());
            race->rivalFills.emplace_back(row.AddChild("Fill").AttachComponent<Image>());
            race->rivalCounts.emplace_back(row.AddChild("Count").AttachComponent<Text>());
        }
        report = &canvas.AttachComponent<FinishReport>();
        report->detail = label("Detail");
        h.Start();
        // The canvas's own copies, made from the template.
        race = h.w.canvas->FindComponent<RaceProgress>();
        report = h.w.canvas->FindComponent<FinishReport>();
        h.w.engine.RunSeconds(0.25);

        SceneObject& rivalBody = h.w.engine.scene.CreateObject("Rosa");
        // The rival stays inactive until its index and slots are set, so nothing that runs on
        // activation finds it half built. Its site below is handled the same way.
        rivalBody.SetActiveFlag(false);
        rival = &rivalBody.AttachComponent<EnemyDisplay>();
        // The same 7 is given to the rival's gate below; it must differ from the player's index.
        rival->myIndex = 7;
        AddSlots(rivalBody, *rival, 3);
        rivalBody.SetActiveFlag(true);
        SceneObject& site = h.w.engine.scene.CreateObject("RivalSite");
        site.SetActiveFlag(false);
        rivalGate = &AddGate(site, {{kBrick, 0}, {kBrick, 1}}, false, 7);
        site.SetActiveFlag(true);
        h.w.engine.RunSeconds(0.25);
        // Links the gate to its carrier by hand, since this rival was not spawned by the level.
        rivalGate->_enemyDisplay = rival;

        h.w.canvas->TapToPlayButtonClick();
        h.w.engine.RunFrame();
        player = h.w.Player();
    }
    const std::vector<AssetRef<Material>>& Looks() { return h.w.levels->materialList; }
    // Plays a whole visit to the house by calling the overlap handlers directly, without moving
    // the body. The half second between them is the time the pieces get to go in; leaving earlier
    // could cut the delivery short.
    void Deliver(const std::vector<int>& kinds) {
        testing::Carry(*player, kinds, Looks());
        Collider& volume = *player->myGate->FindComponent<Collider>();
        player->OnOverlapBegin(volume);
        h.w.engine.RunSeconds(0.5);
        player->OnOverlapEnd(volume);
    }
    // Skips the rival's overlap and starts the gate's routine itself, so inside has to be set by
    // hand and kept on while the routine runs.
    void RivalDelivers(int bricks) {
        testing::Carry(*rival, std::vector<int>(static_cast<size_t>(bricks), kBrick), Looks());
        rival->inside = true;
        rival->StartRoutine(rivalGate->OpenRoad(bricks, rival));
        h.w.engine.RunSeconds(0.5);
        rival->inside = false;
    }
    std::string Says(const Ref<Text>& label) { return label->text; }

    HudWorld h;
    RaceProgress* race = nullptr;
    FinishReport* report = nullptr;
    PlayerDisplay* player = nullptr;
    EnemyDisplay* rival = nullptr;
    GateDisplay* rivalGate = nullptr;
};

TEST(TeachingTest, TheRaceRowsCountEachHouseAndShowARowPerRival) {
    TeachWorld t;
    EXPECT_EQ(t.Says(t.race->playerCount), "0/3");
    EXPECT_TRUE(t.race->rivalRows[0]->activeFlag());
    EXPECT_FALSE(t.race->rivalRows[1]->activeFlag()) << "one rival, one row";
    EXPECT_EQ(t.Says(t.race->rivalNames[0]), "Rosa");
    EXPECT_EQ(t.Says(t.race->rivalCounts[0]), "0/2");
    // Both loads fall one piece short, two of three and one of two, so neither house is finished
    // while the rows are read.
    t.Deliver({kBrick, kBrick});
    t.RivalDelivers(1);
    EXPECT_EQ(t.Says(t.race->playerCount), "2/3");
    EXPECT_EQ(t.Says(t.race->rivalCounts[0]), "1/2");
    EXPECT_FLOAT_EQ(t.race->rivalFills[0]->fillFraction, 0.5f);
}

// A lost level says why in one line: the waste when it alone cost the house,
// else where the player stood when the rival finished.
TEST(TeachingTest, TheLossLineNamesTheWasteOrHowFarBehindThePlayerWas) {
    struct Case {
        const char* name;
        std::vector<int> carried;  // bottom up: the last goes in first
        const char* line;
    };
    // The waste is named when placed and wasted pieces together would have filled the house of
    // three. One brick and two woods make 3, so the waste cost it; two woods alone make 2, so the
    // line gives the progress instead. The woods lie on top and are spent before the bricks
    // beneath them go in.
    const Case cases[] = {
        {"behind", {kBrick}, "Rosa finished with you at 1/3"},
        {"waste, but not enough to matter", {kWood, kWood}, "Rosa finished with you at 0/3"},
        {"waste that cost the house", {kBrick, kWood, kWood}, "2 pieces wasted"},
        {"one piece", {kBrick, kBrick, kWood}, "1 piece wasted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeachWorld t;
        t.Deliver(c.carried);
        // Two bricks complete the rival's house, which is what ends the level and brings up the
        // line.
        t.RivalDelivers(2);
        ASSERT_FALSE(t.h.w.game->isGameRunning);
        EXPECT_EQ(t.Says(t.report->detail), c.line);
    }
}

// In the first levels the rule shows at every misfit, not once per install;
// later it shows only if it never has.
TEST(TeachingTest, TheStackRuleShowsAtEveryMisfitInTheFirstLevelsOnly) {
    // One level on each side of the limit of 3 set below. The world is new each time, so the level
    // 5 run begins with the rule never shown.
    for (const int level : {0, 5}) {
        SCOPED_TRACE(level);
        HudWorld h;
        h.Start();
        SceneObject& card = h.Widget("Hint");
        card.AttachComponent<FadeGroup>();
        card.SetActiveFlag(false);
        auto& hint = h.canvas->sceneObject().AttachComponent<MisfitHint>();
        hint.panel = card;
        hint.seconds = 1.0f;
        hint.everyMisfitLevels = 3;
        h.w.levels->level = level;
        h.w.canvas->TapToPlayButtonClick();
        h.w.engine.RunFrame();
        std::vector<bool> shown;
        for (int misfit = 0; misfit < 3; ++misfit) {
            h.w.levels->CallMoney();  // paid for a misfit
            // Read before any frame runs: the card must be up as soon as the misfit is paid for.
            shown.push_back(card.activeFlag());
            h.w.engine.RunSeconds(1.1);
            EXPECT_FALSE(card.activeFlag()) << "gone after its seconds";
        }
        const std::vector<bool> expected = level == 0 ? std::vector<bool>{true, true, true}
                                                      : std::vector<bool>{true, false, false};
        EXPECT_EQ(shown, expected);
        // The shown key is stored in the early level too, although it does not hold the card back
        // there.
        EXPECT_EQ(h.w.engine.store->GetInt(MisfitHint::kShownKey), 1);
    }
}

// A misfit from the load reads as a piece lost; a step that only reused the
// last unit lost nothing and shows nothing.
TEST(TeachingTest, AMisfitFromTheLoadShowsThePieceLost) {
    HudWorld h;
    h.Start();
    SceneObject& layer = h.Cover("Marks");
    auto& marks = h.canvas->sceneObject().AttachComponent<MisfitMarks>();
    marks.kindNames = {"BRICK", "METAL", "WOOD"};
    marks.kindNamesMany = {"BRICKS", "METAL", "WOOD"};
    marks.seconds = 0.5f;
    // Two marks are on offer so that the test can tell a second misfit joining the first mark from
    // one taking a new mark.
    for (int k = 0; k < 2; ++k) {
        SceneObject& mark = h.Widget("Mark", &layer);
        mark.AttachComponent<Text>();
        mark.SetActiveFlag(false);
        marks.marks.emplace_back(mark);
    }
    h.w.engine.RunFrame();
    // Sends the event straight to the listeners. The carried argument is the number of pieces lost
    // from the load, and 0 stands for a step that only reused the last unit.
    auto misfit = [&](int carried, int kind) {
        GameEvents::Send(h.w.engine, {.kind = GameEvent::Kind::Misfit,
                                      .byPlayer = true,
                                      .carried = carried,
                                      .unitKind = kind});
    };
    misfit(0, kBrick);
    EXPECT_FALSE(marks.marks[0]->activeFlag());
    misfit(1, kBrick);
    ASSERT_TRUE(marks.marks[0]->activeFlag());
    EXPECT_EQ(marks.marks[0]->FindComponent<Text>()->text, "-1 BRICK");
    h.w.engine.RunSeconds(0.05);
    // Comes 0.05 seconds after the first, well within the mark's 0.5, so it adds to the same mark
    // and the wording switches to the plural list.
    misfit(1, kBrick);  // the next step of the delivery: more than one is plural
    EXPECT_EQ(marks.marks[0]->FindComponent<Text>()->text, "-2 BRICKS");
    EXPECT_FALSE(marks.marks[1]->activeFlag());
    // Longer than the mark's 0.5 seconds even when counted from the second misfit.
    h.w.engine.RunSeconds(0.6);
    EXPECT_FALSE(marks.marks[0]->activeFlag());
}

TEST(TeachingTest, TheCarriedCountReadsTheLoadOutOfWhatItCanTake) {
    TeachWorld t;
    SceneObject& canvas = t.h.canvas->sceneObject();
    auto& count = canvas.AttachComponent<CarriedCount>();
    SceneObject& box = t.h.Widget("Count");
    count.box = box.FindComponent<UiBox>();
    count.label = box.AttachComponent<Text>();
    count.fullColor = {1, 0.8f, 0, 1};
    // With the limit below the slot count, a label reading "0/6" would show that slots were
    // counted instead.
    t.player->maxCollectCount = 4;  // fewer than its six slots
    t.h.w.engine.RunFrame();
    EXPECT_EQ(count.label->text, "0/4");
    testing::Carry(*t.player, {kBrick, kWood}, t.Looks());
    t.h.w.engine.RunFrame();
    EXPECT_TRUE(box.activeFlag());
    EXPECT_EQ(count.label->text, "2/4");
    EXPECT_EQ(count.label->color, Color::White());
    // Carry adds to the load already held, so the same two pieces again make 4, the limit, and the
    // label takes its full colour.
    testing::Carry(*t.player, {kBrick, kWood}, t.Looks());
    t.h.w.engine.RunFrame();
    EXPECT_EQ(count.label->text, "4/4");
    EXPECT_EQ(count.label->color, count.fullColor);
}

}  // namespace
}  // namespace stackyard
