/*
 * Drives the versus mode through whole races in a small game world and checks which panel shows at
 * each step. VersusWorld builds the canvas and the mode into the scene template, starts the world
 * and then finds the running components. A race goes from the tap through the wait (waitIOPlayer)
 * and the countdown to play (isGameRunning), and ends with LevelComplete or LevelFail. The winner
 * panel opens after that, and closing it lets the main finish panel show. Frames must be run
 * between these steps, because the panels follow the game's flags from frame to frame.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/carriers/EnemyDisplay.h"
#include "game/gates/GateDisplay.h"
#include "game/ui/IoCanvasManager.h"
#include "game/ui/VersusMode.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameWorld.h"
#include "tests/game/ui/VersusCanvas.h"

namespace stackyard {
namespace {

using testing::AddFlag;
using testing::AddVersusCanvas;
using testing::GameWorld;
using Event = MemoryAnalytics::Event;

// The game world with a versus canvas and the versus mode beside the main canvas.
struct VersusWorld {
    // `canvasShown` false: the versus canvas is put away until PlayVersus.
    explicit VersusWorld(bool versus, bool withCanvas = true, bool canvasShown = true) {
        // The objects are added to the template before Start. The members used by the tests are
        // looked up afterwards in the engine's scene and not kept from here.
        SceneObject& root = w.sceneTemplate.root();
        SceneObject* overlay = nullptr;
        if (withCanvas) {
            overlay = &root.AddChild("Versus");
            AddVersusCanvas(*overlay);
            overlay->SetActiveFlag(canvasShown);
        }
        SceneObject& object = root.AddChild("VersusMode");
        auto& mode = object.AttachComponent<VersusMode>();
        mode.versus = versus;
        // Stays null when the world is made without a versus canvas, which is the case where the
        // tap has to start the ordinary game.
        mode.versusCanvas = overlay;
        mode.playerFlag = AddFlag(object, "PlayerFlag", "flags/player.png");
        mode.opponentFlag = AddFlag(object, "OpponentFlag", "flags/rival.png");
        w.Start();
        this->mode = w.engine.scene.FindComponent<VersusMode>();
        // Can be null, as in a world without a versus canvas, so a test that covers that case
        // checks it before use.
        io = w.engine.scene.TheOne<IoCanvasManager>();
    }
    // Counts over the whole event log, so the result is a running total for the world and not the
    // number since the last race. A test with several races has to expect the sum.
    int StartEvents() {
        int count = 0;
        for (const Event& event : w.Events()) {
            count += event == Event{ProgressionStatus::Start, "Start The Game"};
        }
        return count;
    }
    // Taps to play and runs until play starts (at most ten seconds).
    void TapAndRace() {
        mode->TapToPlay();
        for (int frame = 0; frame < 600 && !w.game->isGameRunning; ++frame) {
            w.engine.RunFrame();
        }
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(w.game->isGameRunning);
    }
    // An opponent carrier (inert: kept under an inactive holder) with a gate of
    // two pieces of which `placed` are in, on `floor`.
    void AddOpponent(const char* name, int placed, int floor) {
        // The holder is made at the first call and put inactive before anything is added to it, so
        // no rival under it is ever active in the tree. Later calls reuse it.
        if (!rivals) {
            rivals = &w.engine.scene.CreateObject("Rivals");
            rivals->SetActiveFlag(false);
        }
        SceneObject& body = rivals->AddChild(name);
        auto& opponent = body.AttachComponent<EnemyDisplay>();
        opponent.myFloor = floor;
        SceneObject& site = rivals->AddChild(std::string(name) + "Gate");
        auto& gate = site.AttachComponent<GateDisplay>();
        for (int i = 0; i < 2; ++i) {
            SceneObject& piece = site.AddChild("Piece" + std::to_string(i));
            // The first `placed` pieces are active and the rest are not: with 1, Piece0 is in and
            // Piece1 is missing; with 2 the gate is full.
            piece.SetActiveFlag(i < placed);
            gate.pieceList.emplace_back(piece);
        }
        opponent.myGate = gate;
        // The list keeps the order of the calls, and a tie between floors is settled by that
        // order.
        w.levels->personList.emplace_back(body);
    }

    GameWorld w;
    VersusMode* mode = nullptr;
    IoCanvasManager* io = nullptr;
    SceneObject* rivals = nullptr;
};

TEST(VersusModeTest, OffOrWithoutVersusCanvasTapToPlayStartsAtOnce) {
    // Versus off with a canvas, then versus on without one: each lacks one of the two things a
    // versus race needs, and both must fall back to the ordinary start.
    for (auto [versus, withCanvas] : {std::pair{false, true}, std::pair{true, false}}) {
        SCOPED_TRACE(versus);
        VersusWorld v(versus, withCanvas);
        v.mode->TapToPlay();
        EXPECT_TRUE(v.w.game->isGameRunning);
        EXPECT_FALSE(v.w.canvas->tutorialRect->activeFlag());
        EXPECT_EQ(v.StartEvents(), 1);
        EXPECT_FALSE(v.w.game->waitIOPlayer);
        v.w.game->LevelComplete();
        // Gives a winner panel the frames it would need to open, so that the check below means
        // something.
        v.w.engine.RunFrames(2);
        if (v.io) {
            EXPECT_FALSE(v.io->finishRect->activeFlag()) << "no versus: no winner panel";
        }
    }
}

TEST(VersusModeTest, OnPlayStartsOnceAtGoAfterTheWaitAndCountdown) {
    VersusWorld v(true);
    v.mode->TapToPlay();
    EXPECT_TRUE(v.io->waitText->sceneObject().activeFlag());
    EXPECT_FALSE(v.w.canvas->tutorialRect->activeFlag()) << "the tutorial goes at the tap";
    EXPECT_TRUE(v.w.game->waitIOPlayer);
    EXPECT_FALSE(v.w.game->isGameRunning);
    v.w.engine.RunSeconds(0.5);
    v.mode->TapToPlay();  // a second tap during the wait changes nothing
    // Looks at every frame of the wait, so a start that came early, even for a single frame, would
    // be caught.
    while (v.w.game->waitIOPlayer) {
        EXPECT_FALSE(v.w.game->isGameRunning);
        EXPECT_EQ(v.StartEvents(), 0);
        v.w.engine.RunFrame();
    }
    // The loop is left in the frame that ends the wait, and the text must already have changed by
    // then.
    EXPECT_EQ(v.io->waitText->text, "GO !");
    v.w.engine.RunFrames(2);
    EXPECT_TRUE(v.w.game->isGameRunning);
    EXPECT_FALSE(v.w.canvas->tutorialRect->activeFlag());
    EXPECT_EQ(v.StartEvents(), 1);
    // Another second of play would bring out a late second start, such as one left over from the
    // repeated tap.
    v.w.engine.RunSeconds(1.0);
    EXPECT_EQ(v.StartEvents(), 1);
    EXPECT_FALSE(v.io->waitText->sceneObject().activeFlag());
}

TEST(VersusModeTest, OutcomeOpensTheWinnerPanelWithTheWinningCarrier) {
    struct Rival {
        const char* name;
        int placed;
        int floor;
    };
    struct Case {
        const char* name;
        bool playerWins;
        std::vector<Rival> rivals;
        const char* winner;
        const char* flag;
    };
    // The player wins on LevelComplete even though Red's gate is full too. Among rivals a full
    // gate comes before height: Blue on floor 0 with 2 of 2 pieces beats Red on floor 2 with 1.
    // With no full gate the highest floor wins, and on equal floors the first in the list does, so
    // Red with no piece beats Blue with one.
    const Case cases[] = {
        {"player's gate", true, {{"Red", 2, 0}}, "Player", "flags/player.png"},
        {"a rival's full gate", false, {{"Red", 1, 2}, {"Blue", 2, 0}}, "Blue", "flags/rival.png"},
        {"finish: highest floor",
         false,
         {{"Red", 1, 1}, {"Blue", 0, 2}},
         "Blue",
         "flags/rival.png"},
        {"finish: tie to the first",
         false,
         {{"Red", 0, 1}, {"Blue", 1, 1}},
         "Red",
         "flags/rival.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersusWorld v(true);
        for (const Rival& rival : c.rivals) {
            v.AddOpponent(rival.name, rival.placed, rival.floor);
        }
        v.TapAndRace();
        // A second of racing without an outcome shows that the panel waits for the end and does
        // not open with play.
        v.w.engine.RunSeconds(1.0);
        EXPECT_FALSE(v.io->finishRect->activeFlag());
        // The game only reports won or lost. Which rival won is worked out from the carriers added
        // above.
        if (c.playerWins) {
            v.w.game->LevelComplete();
        } else {
            v.w.game->LevelFail();
        }
        v.w.engine.RunFrame();
        EXPECT_TRUE(v.io->finishRect->activeFlag());
        EXPECT_EQ(v.io->finishInfoText->text, "Winner");
        EXPECT_EQ(v.io->winnerName->text, c.winner);
        // Stops the test here if no flag was set, since the next line reads through the sprite.
        ASSERT_TRUE(v.io->winnerPlayerFlag->sprite);
        EXPECT_EQ(v.io->winnerPlayerFlag->sprite->image.path, c.flag);
    }
}

TEST(VersusModeTest, FlagLoweredWithoutAnOutcomeOpensNoWinnerPanel) {
    VersusWorld v(true);
    v.TapAndRace();
    v.w.canvas->RestartGame();  // a spawn lowers the flag
    v.w.engine.RunFrames(3);
    EXPECT_FALSE(v.io->finishRect->activeFlag());
    // The mode must let go of the race when the flag falls without a result, or a later outcome
    // could be taken for this one's.
    EXPECT_FALSE(v.mode->racing);
    // The next race is watched again.
    v.TapAndRace();
    v.w.game->LevelComplete();
    v.w.engine.RunFrame();
    EXPECT_TRUE(v.io->finishRect->activeFlag());
}

// The flow of three races: each shows the versus wait and countdown, and each
// outcome one finish panel at a time, the winner's first, the main one after.
TEST(VersusModeTest, EveryRaceShowsItsCountdownAndOneFinishPanelAtATime) {
    VersusWorld v(true);
    // These references are taken once and used for all three races, so the panels have to survive
    // each new level.
    SceneObject& inGame = *v.io->inGameRect;
    SceneObject& winner = *v.io->finishRect;
    SceneObject& finish = *v.w.canvas->finishRect;
    for (int race = 1; race <= 3; ++race) {
        SCOPED_TRACE(race);
        v.mode->TapToPlay();
        EXPECT_TRUE(inGame.activeInTree());
        EXPECT_FALSE(winner.activeFlag());
        bool countdownShown = false;
        for (int frame = 0; frame < 600 && !v.w.game->isGameRunning; ++frame) {
            // The 3 stands for only part of the wait, so the flag collects it over the frames.
            // Asking for activeInTree makes the text count only while the panels above it are
            // showing too.
            countdownShown |=
                v.io->waitText->text == "3" && v.io->waitText->sceneObject().activeInTree();
            v.w.engine.RunFrame();
        }
        ASSERT_TRUE(v.w.game->isGameRunning);
        EXPECT_TRUE(countdownShown);
        // The middle race is lost and the others are won, so both ways out of the main panel,
        // retry and next level, are followed by another race.
        if (race == 2) {
            v.w.game->LevelFail();
        } else {
            v.w.game->LevelComplete();
        }
        v.w.engine.RunFrames(2);
        EXPECT_TRUE(winner.activeInTree());
        EXPECT_FALSE(finish.activeInTree()) << "the main finish panel waits under the winner's";
        // The longer wait tells a panel that is held back from one that is merely a few frames
        // late.
        v.w.engine.RunSeconds(1.0);
        EXPECT_FALSE(finish.activeInTree());

        winner.SetActiveFlag(false);  // its button closes it
        v.w.engine.RunFrame();
        EXPECT_TRUE(finish.activeInTree());
        // After a win the next level button is offered; after the lost second race it must be
        // hidden.
        EXPECT_EQ(v.w.canvas->nextLevelButton->activeFlag(), race != 2);
        // The main panel's button: close it and spawn the next level or retry.
        finish.SetActiveFlag(false);
        if (race == 2) {
            v.w.canvas->RestartGame();
        } else {
            v.w.canvas->NextLevel();
        }
        v.w.engine.RunFrames(2);
        EXPECT_FALSE(finish.activeInTree());
    }
}

// The menu's VERSUS: the versus canvas comes up with its start panel, the
// wait and 3-2-1 follow READY, the race ends on the winner panel, and after
// CONTINUE the main finish panel is back, the canvas gone and the next tap to
// play the ordinary game; a second VERSUS skips the start panel. Where versus
// is on for every race, it stays on.
TEST(VersusModeTest, PlayVersusRunsOneRaceFromTheMenuThenTheOrdinaryGame) {
    VersusWorld v(false, true, false);
    SceneObject& overlay = *v.mode->versusCanvas;
    ASSERT_FALSE(overlay.activeInTree());
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE(race);
        v.mode->PlayVersus();
        v.w.engine.RunFrames(2);
        // The canvas was put away when the world started, so it is looked up again now that
        // PlayVersus has brought it up.
        IoCanvasManager* io = v.w.engine.scene.TheOne<IoCanvasManager>();
        ASSERT_TRUE(io && overlay.activeInTree());
        EXPECT_TRUE(v.mode->versus);
        if (race == 1) {
            EXPECT_TRUE(io->startRect->activeInTree());
            v.w.engine.RunSeconds(1.0);
            EXPECT_FALSE(v.w.game->waitIOPlayer) << "nobody waits before READY";
            v.mode->PlayVersus();                 // pressed again behind the panel: nothing more
            io->startRect->SetActiveFlag(false);  // READY
            v.w.engine.RunFrame();
        } else {
            EXPECT_FALSE(io->startRect->activeInTree()) << "the start panel shows once";
        }
        EXPECT_TRUE(v.w.game->waitIOPlayer);
        EXPECT_FALSE(v.w.game->isGameRunning);
        for (int frame = 0; frame < 600 && !v.w.game->isGameRunning; ++frame) {
            v.w.engine.RunFrame();
        }
        ASSERT_TRUE(v.w.game->isGameRunning);
        // Each round logs two starts, one for the versus race and one for the ordinary game after
        // it. At this point the total is 1 in the first round and 3 in the second.
        EXPECT_EQ(v.StartEvents(), race * 2 - 1);
        v.w.game->LevelFail();
        v.w.engine.RunFrames(2);
        ASSERT_TRUE(io->finishRect->activeInTree());
        EXPECT_FALSE(v.w.canvas->finishRect->activeFlag());

        io->finishRect->SetActiveFlag(false);  // CONTINUE
        v.w.engine.RunFrame();
        EXPECT_TRUE(v.w.canvas->finishRect->activeFlag());
        EXPECT_TRUE(v.w.canvas->retryLevelButton->activeFlag());
        // Closing the winner panel ends the versus episode as a whole: the canvas goes and the
        // mode is switched off, which is what lets the tap below start at once.
        EXPECT_FALSE(overlay.activeInTree());
        EXPECT_FALSE(v.mode->versus);

        v.w.canvas->finishRect->SetActiveFlag(false);  // RETRY
        v.w.canvas->RestartGame();
        v.w.engine.RunFrames(2);
        v.mode->TapToPlay();
        EXPECT_TRUE(v.w.game->isGameRunning) << "the ordinary game starts at once";
        EXPECT_FALSE(v.w.game->waitIOPlayer);
        v.w.game->LevelComplete();
        v.w.engine.RunFrames(2);
        EXPECT_TRUE(v.w.canvas->finishRect->activeFlag()) << "and ends on the main finish panel";
        v.w.canvas->finishRect->SetActiveFlag(false);
        v.w.canvas->NextLevel();
        v.w.engine.RunFrames(2);
    }

    // Here versus is on from the beginning and the canvas is already up. PlayVersus must then not
    // switch the mode off after the race, as it does for a race asked for from the menu.
    VersusWorld always(true);
    always.io->startRect->SetActiveFlag(false);
    always.mode->PlayVersus();
    always.TapAndRace();
    always.w.game->LevelComplete();
    always.w.engine.RunFrames(2);
    always.io->finishRect->SetActiveFlag(false);
    always.w.engine.RunFrame();
    EXPECT_TRUE(always.mode->versus);
    EXPECT_TRUE(always.io->sceneObject().activeInTree());
}

TEST(VersusModeTest, AWinnerPanelClosedAfterANewSpawnBringsBackNoFinishPanel) {
    VersusWorld v(true);
    v.TapAndRace();
    v.w.game->LevelComplete();
    v.w.engine.RunFrame();
    // The main panel is being held back at this point, so there is something that could wrongly
    // come up later.
    ASSERT_FALSE(v.w.canvas->finishRect->activeFlag());
    v.w.canvas->NextLevel();  // the level is replaced while the winner panel shows
    v.w.engine.RunFrame();
    // Closing the panel would normally bring up the main one, but the level that result belonged
    // to has been replaced.
    v.io->finishRect->SetActiveFlag(false);
    v.w.engine.RunFrame();
    EXPECT_FALSE(v.w.canvas->finishRect->activeFlag());
}

}  // namespace
}  // namespace stackyard
