/*
 * Runs the level flow end to end and checks it from outside: starting, winning, losing,
 * respawning, saving, and the canvas text, sounds and fades that go with them. Most tests build a
 * GameWorld, change its templates or stored values, call Start(), then act through canvas handlers
 * or GameManager calls. They step the engine by frames or seconds and read the outcome from
 * labels, the store, the log and the recorded analytics events. Anything added to a template has
 * to be there before Start(), which builds the live objects. The last two tests need no world:
 * they assemble templates by hand and compare the error texts of the authored checks.
 */
#include <gmock/gmock.h>

#include <limits>

#include "game/carriers/EnemyDisplay.h"
#include "game/gates/GateDisplay.h"
#include "game/ui/FinishReport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/DynamicBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/ui/Text.h"
#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using Event = MemoryAnalytics::Event;
using testing::GameWorld;

TEST(GameFlowTest, StartRaisesTheFlagLogsAndReportsEveryTime) {
    GameWorld w;
    w.Start();
    EXPECT_FALSE(w.game->isGameRunning);
    EXPECT_EQ(w.engine.application.targetFrameRate, 60);
    EXPECT_TRUE(w.engine.application.neverSleep);

    // With handActive set, starting play must show the hand icon, which gives the test a visible
    // step to watch.
    w.game->handActive = true;
    w.canvas->TapToPlayButtonClick();
    EXPECT_TRUE(w.game->isGameRunning);
    EXPECT_FALSE(w.canvas->tutorialRect->activeFlag());
    EXPECT_TRUE(w.canvas->handIcon->activeFlag());
    // Hidden by hand so that only a second full pass through StartGame can bring it back.
    w.canvas->handIcon->SetActiveFlag(false);
    w.game->StartGame();  // while running: repeats every step
    EXPECT_TRUE(w.canvas->handIcon->activeFlag());
    // One line comes from the tap and one from the direct call. This world has no countdown label,
    // so the tap starts play at once.
    EXPECT_THAT(w.engine.log.Lines(), ElementsAre("Start Game", "Start Game"));
    EXPECT_THAT(w.Events(), ElementsAre(Event{ProgressionStatus::Start, "Start The Game"},
                                        Event{ProgressionStatus::Start, "Start The Game"}));
}

// With a countdown label the tap counts 3, 2, 1 and starts at GO; a second
// tap meanwhile starts nothing more, and the label goes once the run is on.
TEST(GameFlowTest, CountdownStartsTheLevelAtGoAndOnlyOnce) {
    GameWorld w;
    w.Start();
    SceneObject& label = w.canvas->sceneObject().AddChild("Countdown");
    // Starts inactive, so the tap itself has to turn the label on.
    label.SetActiveFlag(false);
    w.canvas->countdownText = &label.AttachComponent<Text>();
    // Three counts of 0.5 s each put GO at 1.5 s, the time checked after the loop.
    w.canvas->countdownStepSeconds = 0.5f;

    w.canvas->TapToPlayButtonClick();
    EXPECT_TRUE(w.canvas->countingDown());
    EXPECT_FALSE(w.game->isGameRunning);
    EXPECT_TRUE(label.activeFlag());
    EXPECT_EQ(w.canvas->countdownText->text, "3");
    EXPECT_FALSE(w.canvas->tutorialRect->activeFlag());
    w.canvas->TapToPlayButtonClick();  // ignored while counting

    // Seeded with the text already showing, so the loop adds an entry only when the text changes
    // and "3" is not lost.
    std::vector<std::string> shown{w.canvas->countdownText->text};
    // The frame cap ends the loop even if play never starts. The text is read after the frame that
    // starts play and before the loop condition is tested again, so "GO" is still recorded.
    for (int frame = 0; frame < 90 && !w.game->isGameRunning; ++frame) {
        w.engine.RunFrame();
        if (shown.back() != w.canvas->countdownText->text) {
            shown.push_back(w.canvas->countdownText->text);
        }
    }
    EXPECT_THAT(shown, ElementsAre("3", "2", "1", "GO"));
    EXPECT_TRUE(w.game->isGameRunning);
    EXPECT_FALSE(w.canvas->countingDown());
    EXPECT_NEAR(w.engine.time.time, 1.5, 0.05);
    // A little longer than one 0.5 s step, which gives the GO label time to go away.
    w.engine.RunSeconds(0.6);
    EXPECT_FALSE(label.activeFlag());
    // The second tap came during the count. Had it started a count or a run of its own, a second
    // line and a second event would show up here.
    EXPECT_THAT(w.engine.log.Lines(), ElementsAre("Start Game"));
    EXPECT_THAT(w.Events(), ElementsAre(Event{ProgressionStatus::Start, "Start The Game"}));
}

// The finish report beside the canvas: the headline, the coins this level
// earned counted up from what the player had at the start (shop purchases
// before it included), a tick a step and a chime to close, and on a win the
// next level's name, on a loss how close the race was. A win that earned
// nothing never reads "+0$".
TEST(GameFlowTest, FinishReportTellsTheOutcomeCountsTheCoinsEarnedAndWhatIsNext) {
    // One outcome: the sum earned during the level, the final text of the coin line, and the ticks
    // and chime expected in playing order.
    struct Case {
        bool won;
        int earned;
        const char* coins;
        std::vector<std::string> sounds;
    };
    // Twelve ticks and the closing chime, the sounds expected for the 350 coin case.
    std::vector<std::string> dozen(12, "tick");
    dozen.push_back("chime");
    // 30 coins take three ticks, while 350 take twelve rather than thirty-five. With nothing
    // earned, a win still chimes but a loss leaves the coin line empty and plays neither sound.
    const Case cases[] = {
        {true, 30, "+30$ earned", {"tick", "tick", "tick", "chime"}},
        {false, 30, "+30$ earned", {"tick", "tick", "tick", "chime"}},
        {true, 0, "Perfect build: nothing wasted", {"chime"}},
        {false, 0, "", {}},
        // A big sum counts in bigger steps: a dozen ticks at most.
        {true, 350, "+350$ earned", dozen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.won ? "won " : "lost ") + std::to_string(c.earned));
        // A new world for each case keeps the store and the recorded sound requests of one case
        // out of the next.
        GameWorld w;
        w.Start();
        SceneObject& canvasObject = w.canvas->sceneObject();
        auto& report = canvasObject.AttachComponent<FinishReport>();
        // The report writes into the canvas's own headline text, which is why the headline
        // expected below is "Level 1 complete" and not the plain "Congratulations" seen in worlds
        // without a report.
        report.headline = w.canvas->finishInfoText;
        report.coins = &canvasObject.AddChild("Coins").AttachComponent<Text>();
        report.detail = &canvasObject.AddChild("Detail").AttachComponent<Text>();
        report.source = canvasObject.AttachComponent<SoundPlayer>();
        report.tickSound = w.Clip("tick");
        report.chimeSound = w.Clip("chime");
        // The delay and the count together last 0.7 s and must fit into the 60 frames run below,
        // or the last text recorded would be a value from the middle of the count.
        report.countSeconds = 0.5f;
        report.countDelay = 0.2f;
        // The balance changes after Start() but before the tap, like a shop visit in the menu. The
        // report must measure from 40: going from 40 to 70 reads "+30$", whereas measuring from
        // the 0 the world began with would read "+70$".
        w.engine.store->SetInt("Money", 40);
        w.engine.RunFrame();
        w.canvas->TapToPlayButtonClick();
        // Writes the new balance straight to the store, so the sum is exact and does not depend on
        // coins being collected. It has to happen before the outcome call that opens the report.
        w.engine.store->SetInt("Money", 40 + c.earned);
        c.won ? w.game->LevelComplete() : w.game->LevelFail();
        // Checked before another frame runs: the headline is set within the outcome call, while
        // the coins are counted over the frames that follow.
        EXPECT_EQ(w.canvas->finishInfoText->text, c.won ? "Level 1 complete" : "Level failed");
        std::vector<std::string> shown{report.coins->text};
        for (int frame = 0; frame < 60; ++frame) {
            w.engine.RunFrame();
            if (shown.back() != report.coins->text) {
                shown.push_back(report.coins->text);
            }
        }
        // Looks at each recorded text, including the one taken before the first frame, because a
        // zero could flash up briefly at the start of the count.
        for (const std::string& line : shown) {
            EXPECT_THAT(line, ::testing::Not(::testing::StartsWith("+0$")));
        }
        EXPECT_EQ(shown.back(), c.coins);
        if (c.earned > 0) {
            EXPECT_GT(shown.size(), 2u) << "counted up, not shown at once";
        }
        std::vector<std::string> sounds;
        // The recording holds sound requests from the whole run, so it is filtered down to the two
        // report clips. Their order is kept, which proves the chime comes last.
        for (const auto& request : w.engine.FindSystem<AudioSystem>()->recording()->requests) {
            const std::string& name = request.clip->name;
            if (name == "tick" || name == "chime") {
                sounds.push_back(name);
            }
        }
        EXPECT_EQ(sounds, c.sounds);
        if (c.won) {
            EXPECT_THAT(report.detail->text, ::testing::StartsWith("Next: "));
        } else {
            EXPECT_THAT(report.detail->text, ::testing::HasSubstr(" finished with you at "));
        }
    }
}

// Makes the outcome calls back to back with no frame between them, so the first one must close the
// level immediately. FinishTheGame also closes it, but sends no event and opens no panel, and a
// later LevelComplete cannot change that. Before the tap no level is running, so outcome calls are
// ignored.
TEST(GameFlowTest, FirstOutcomeWinsAndLaterOnesChangeNothing) {
    struct Case {
        const char* name;
        bool tapFirst;
        // Member function pointers let a table row spell out which outcomes are called and in
        // which order.
        std::vector<void (GameManager::*)()> calls;
        // Event names are compared letter by letter, so these strings must match exactly what the
        // game sends.
        std::vector<Event> events;  // after the start event, if any
        const char* headline;
        bool confetti;
    };
    std::vector<std::string> dozen(12, "tick");
    dozen.push_back("chime");
    const Case cases[] = {
        {"complete twice",
         true,
         {&GameManager::LevelComplete, &GameManager::LevelComplete},
         {{ProgressionStatus::Complete, "Complate The Game"}},
         "Congratulations",
         true},
        {"fail after complete",
         true,
         {&GameManager::LevelComplete, &GameManager::LevelFail},
         {{ProgressionStatus::Complete, "Complate The Game"}},
         "Congratulations",
         true},
        {"complete after fail",
         true,
         {&GameManager::LevelFail, &GameManager::LevelComplete},
         {{ProgressionStatus::Fail, "Fail The Game"}},
         "Fail",
         false},
        {"before tap to play",
         false,
         {&GameManager::LevelComplete, &GameManager::LevelFail},
         {},
         "",
         false},
        {"finished quietly",
         true,
         {&GameManager::FinishTheGame, &GameManager::LevelComplete},
         {},
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld fresh;
        fresh.Start();
        if (c.tapFirst) {
            fresh.canvas->TapToPlayButtonClick();
        }
        for (auto call : c.calls) {
            (fresh.game->*call)();
        }
        std::vector<Event> events = fresh.Events();
        if (c.tapFirst) {
            // Stops here if no event was recorded, because erasing begin() of an empty vector is
            // undefined behaviour.
            ASSERT_FALSE(events.empty());
            events.erase(events.begin());
        }
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(fresh.game->isGameRunning);
        EXPECT_EQ(fresh.canvas->finishInfoText->text, c.headline);
        // The finish panel is open exactly in the cases where an outcome event was sent.
        EXPECT_EQ(fresh.canvas->finishRect->activeFlag(), !c.events.empty());
        EXPECT_EQ(fresh.Player()->confettiVfx->activeFlag(), c.confetti);
    }
}

// A rival's win is settled as the frame ends, so the player's win in the
// same frame (a dead heat) takes the level; a frame later it is lost.
TEST(GameFlowTest, ARivalsWinIsSettledAsTheFrameEndsAndADeadHeatGoesToThePlayer) {
    struct Case {
        const char* name;
        int framesToPlayersWin;  // -1: the player never wins
        Event outcome;
    };
    std::vector<std::string> dozen(12, "tick");
    dozen.push_back("chime");
    const Case cases[] = {
        {"dead heat", 0, {ProgressionStatus::Complete, "Complate The Game"}},
        {"player a frame late", 1, {ProgressionStatus::Fail, "Fail The Game"}},
        {"rival alone", -1, {ProgressionStatus::Fail, "Fail The Game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        w.Start();
        w.canvas->TapToPlayButtonClick();
        w.game->LevelFailAtFrameEnd();
        // The call only notes the loss; the level keeps running until the frame ends.
        EXPECT_TRUE(w.game->isGameRunning);
        // With 0 frames the player's win lands in the same frame as the rival's and takes the
        // level. With 1 frame the loss has already been settled, so the LevelComplete below
        // changes nothing.
        w.engine.RunFrames(c.framesToPlayersWin);
        if (c.framesToPlayersWin >= 0) {
            w.game->LevelComplete();
        }
        w.engine.RunFrames(2);
        EXPECT_FALSE(w.game->isGameRunning);
        EXPECT_THAT(w.Events(),
                    ElementsAre(Event{ProgressionStatus::Start, "Start The Game"}, c.outcome));
    }
    // A start in between (a spawn and tap to play) drops a rival's win left over.
    GameWorld w;
    w.Start();
    w.canvas->TapToPlayButtonClick();
    w.game->LevelFailAtFrameEnd();
    w.game->StartGame();
    w.engine.RunFrames(2);
    // Had the noted loss survived the new start, these two frames would have applied it and
    // stopped the level.
    EXPECT_TRUE(w.game->isGameRunning);
}

TEST(GameFlowTest, SecondManagerDestroysItsOwnObjectAndFirstStaysInstance) {
    GameWorld w;
    SceneObject& extra = w.sceneTemplate.root().AddChild("SecondGameManager");
    extra.AttachComponent<GameManager>();
    // Set to a value other than 60, so the 60 found after Start() proves that a manager's setup
    // ran and the duplicate did not prevent it.
    w.engine.application.targetFrameRate = -1;
    w.Start();
    // The duplicate takes its whole object with it, not just its component, so the name can no
    // longer be found.
    EXPECT_EQ(w.engine.scene.Find("SecondGameManager"), nullptr);
    EXPECT_EQ(w.game->sceneObject().name, "GameManager");
    EXPECT_EQ(w.engine.application.targetFrameRate, 60);
}

// There are two templates, A and B, and the stored level counts from 0 while the label counts from
// 1. Stored 9 gives 9 % 2 = 1, so template B, labelled "Level 10".
TEST(GameFlowTest, SpawnChoosesTemplateByLevelModuloCountAndLabelsIt) {
    struct Case {
        int stored;
        const char* built;
        const char* label;
    };
    std::vector<std::string> dozen(12, "tick");
    dozen.push_back("chime");
    const Case cases[] = {
        {0, "A", "Level 1"}, {1, "B", "Level 2"}, {2, "A", "Level 3"}, {9, "B", "Level 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameWorld fresh;
        // Stored before Start(), because the first spawn already picks its template from this
        // value.
        fresh.engine.store->SetInt("Level", c.stored);
        fresh.Start();
        EXPECT_EQ(fresh.BuiltTemplate(), c.built);
        EXPECT_EQ(fresh.canvas->levelText->text, c.label);
        EXPECT_EQ(fresh.canvas->playerFillImage->fillFraction, 0.0f);
        EXPECT_TRUE(fresh.canvas->mainMenuRect->activeFlag());
        EXPECT_TRUE(fresh.canvas->tutorialRect->activeFlag());
    }
}

TEST(GameFlowTest, NextLevelSavesBeforeSpawningAndRetryWritesNothing) {
    GameWorld w;
    w.Start();
    // Starting the game writes no level. The key must still be absent after the retry, so a retry
    // that saved even an unchanged level would fail the test.
    EXPECT_FALSE(w.engine.store->HasKey("Level"));
    w.canvas->RestartGame();
    w.engine.RunFrame();
    EXPECT_EQ(w.BuiltTemplate(), "A");
    EXPECT_EQ(w.canvas->levelText->text, "Level 1");
    EXPECT_FALSE(w.engine.store->HasKey("Level"));

    w.canvas->NextLevel();
    w.engine.RunFrame();
    EXPECT_EQ(w.engine.store->GetInt("Level"), 1);
    EXPECT_EQ(w.BuiltTemplate(), "B");
    EXPECT_EQ(w.canvas->levelText->text, "Level 2");
}

// A won level is saved as it is won, so a game closed on its win panel
// starts at the next level; NEXT LEVEL then moves on once, not twice.
TEST(GameFlowTest, AWonLevelIsSavedAsItIsWonAndNextLevelMovesOnOnce) {
    GameWorld w;
    w.engine.store->SetInt("Level", 4);
    w.Start();
    w.canvas->TapToPlayButtonClick();
    w.game->LevelComplete();
    // The win stores 5 while the level in memory stays 4. NextLevel therefore goes from 4 to 5;
    // adding one to the stored value instead would skip ahead to 6.
    EXPECT_EQ(w.engine.store->GetInt("Level"), 5);
    EXPECT_EQ(w.levels->level, 4);
    w.canvas->NextLevel();
    w.engine.RunFrame();
    EXPECT_EQ(w.levels->level, 5);
    EXPECT_EQ(w.engine.store->GetInt("Level"), 5);
    EXPECT_EQ(w.canvas->levelText->text, "Level 6");

    // A lost level saves nothing.
    w.canvas->TapToPlayButtonClick();
    w.game->LevelFail();
    EXPECT_EQ(w.engine.store->GetInt("Level"), 5);
}

// A damaged save (edited, or from a broken build) is read as the nearest sane
// value, said once in the log, and nothing computed from it overflows.
TEST(GameFlowTest, DamagedSavesAreReadWithinRangeAndSaidOnce) {
    // One damaged value followed through the code: what is shown after loading, what is stored
    // after one more change, what is shown then, and the single log line expected.
    struct Case {
        const char* key;
        int stored;
        const char* shown;       // the level label or the coin label after reading
        int saved;               // the store after the next level or a reward
        const char* shownAfter;  // the label after that
        const char* logged;
    };
    const int most = std::numeric_limits<int>::max();
    std::vector<std::string> dozen(12, "tick");
    dozen.push_back("chime");
    // The limit holds after the change as well. The largest level index, 9999999, is labelled
    // "Level 10000000" and the next level stays there; a full balance stays at 999999999 after a
    // reward. At the low end, -2 is read as 0 and the next level stores 1, while -40 is read as 0
    // and the reward of 10 stores 10.
    const Case cases[] = {
        {"Level", most, "Level 10000000", 9999999, "Level 10000000",
         "Saved Level 2147483647 is outside 0..9999999; using 9999999"},
        {"Level", -2, "Level 1", 1, "Level 2", "Saved Level -2 is outside 0..9999999; using 0"},
        {"Money", most - 5, "999999999$", 999999999, "999999999$",
         "Saved Money 2147483642 is outside 0..999999999; using 999999999"},
        {"Money", -40, "0$", 10, "10$", "Saved Money -40 is outside 0..999999999; using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        GameWorld w;
        w.engine.store->SetInt(c.key, c.stored);
        w.Start();
        const bool level = std::string(c.key) == "Level";
        auto shown = [&] { return level ? w.canvas->levelText->text : w.canvas->coinText->text; };
        EXPECT_EQ(shown(), c.shown);
        if (level) {
            w.canvas->NextLevel();
        } else {
            w.levels->CallMoney();
        }
        w.engine.RunFrame();
        // A second read of the store must not log the complaint again, since exactly one "Saved"
        // line is allowed below.
        w.canvas->RestartGame();  // reads the balance again
        w.engine.RunFrame();
        EXPECT_EQ(w.engine.store->GetInt(c.key), c.saved);
        EXPECT_EQ(shown(), c.shownAfter);
        std::vector<std::string> said;
        for (const std::string& line : w.engine.log.Lines()) {
            if (line.starts_with("Saved ")) {
                said.push_back(line);
            }
        }
        EXPECT_EQ(said, std::vector<std::string>{c.logged});
    }
}

TEST(GameFlowTest, EverySpawnLeavesOneLevelOnePlayerAndFiftyInactiveCoins) {
    GameWorld w;
    w.Start();
    w.canvas->TapToPlayButtonClick();
    // Each round pays out coins and then respawns over them, so objects left behind by a spawn
    // would pile up. With the spawn in Start() that makes five spawns, and leftovers from each
    // would give 250 coins instead of 50.
    for (int i = 0; i < 4; ++i) {
        w.levels->CallMoney();
        w.canvas->RestartGame();
        EXPECT_FALSE(w.game->isGameRunning) << "a spawn stops the level";
        w.engine.RunFrame();
    }
    int coins = 0, players = 0, levelsBuilt = 0;
    for (const auto& root : w.engine.scene.roots()) {
        // A comparison counts as 1 or 0, so each sum is the number of root objects with that name.
        coins += root->name == "Coin";
        players += root->name == "Player";
        levelsBuilt += root->name == "Template";
    }
    EXPECT_EQ(coins, 50);
    EXPECT_EQ(players, 1);
    EXPECT_EQ(levelsBuilt, 1);
    EXPECT_EQ(w.levels->moneyList.size(), 50u);
    EXPECT_EQ(w.ActiveCoins(), 0);
    // The carrier stands at its spawn position.
    EXPECT_EQ(w.Player()->transform().position(), glm::vec3(-2, 0, 0));
}

TEST(GameFlowTest, FinishPanelShowsTheRightFaceAndFadesFromItsCurrentAlpha) {
    GameWorld w;
    w.Start();
    // Turned on first, so that opening the panel has something to hide.
    w.canvas->goNextFloorText->sceneObject().SetActiveFlag(true);
    w.canvas->OpenFinishRect(true);
    EXPECT_EQ(w.canvas->finishInfoText->text, "Congratulations");
    EXPECT_TRUE(w.canvas->nextLevelButton->activeFlag());
    EXPECT_FALSE(w.canvas->retryLevelButton->activeFlag());
    EXPECT_FALSE(w.canvas->inGameRect->activeFlag());
    EXPECT_FALSE(w.canvas->goNextFloorText->sceneObject().activeFlag());
    EXPECT_TRUE(w.canvas->finishRect->activeFlag());
    auto* group = w.canvas->finishRect->FindComponent<FadeGroup>();
    w.engine.RunSeconds(1.0);
    // The fade takes 2 s. At half time a quadratic ease-out gives 1 - (1 - 0.5)^2 = 0.75, where a
    // linear fade would give 0.5.
    EXPECT_NEAR(group->alpha, 0.75f, 0.02f);  // ease-out: three quarters at half time
    w.engine.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // Opened again with the group already at alpha 1. A fade that restarted from 0 would be nearly
    // transparent one frame later.
    w.canvas->OpenFinishRect(false);
    EXPECT_EQ(w.canvas->finishInfoText->text, "Fail");
    EXPECT_FALSE(w.canvas->nextLevelButton->activeFlag());
    EXPECT_TRUE(w.canvas->retryLevelButton->activeFlag());
    w.engine.RunFrame();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "already opaque: shown at full opacity at once";
}

TEST(GameFlowTest, FloorBannerPopsInThenPulsesOnlyWhileRunning) {
    GameWorld w;
    w.Start();
    Text& banner = *w.canvas->goNextFloorText;
    w.canvas->StartRoutine(w.canvas->OpenNextFloorText());
    EXPECT_TRUE(banner.sceneObject().activeFlag());
    // The banner is shrunk to nothing as the routine starts, before a frame runs, so it does not
    // flash at full size ahead of its pop.
    EXPECT_EQ(banner.transform().localScale(), glm::vec3(0.0f));
    w.engine.RunSeconds(1.0);
    EXPECT_EQ(banner.transform().localScale(), glm::vec3(1.0f));
    w.engine.RunSeconds(1.0);
    EXPECT_EQ(banner.transform().localScale(), glm::vec3(1.0f)) << "not running: no pulse";
    // Outside a running level the routine ends after the pop instead of waiting for play to begin.
    EXPECT_EQ(w.engine.routines.runningCount(), 0u);

    w.canvas->TapToPlayButtonClick();
    w.canvas->StartRoutine(w.canvas->OpenNextFloorText());
    // Each tween starts the frame after the one before it ends: allow a frame.
    w.engine.RunSeconds(2.0);
    // One second of pop followed by one second of growth brings the scale to the 1.25 peak; the
    // next second takes it back to 1.
    EXPECT_NEAR(banner.transform().localScale().x, 1.25f, 0.01f);
    w.engine.RunSeconds(1.0);
    EXPECT_NEAR(banner.transform().localScale().x, 1.0f, 0.01f);
    w.game->LevelComplete();  // hides the banner; the routine ends at its next check
    // A full pulse lasts 2 s, one up and one down, so 2.1 s is enough for the routine to reach its
    // check wherever in the pulse the level ended.
    w.engine.RunSeconds(2.1);
    EXPECT_EQ(w.engine.routines.runningCount(), 0u);
}

}  // namespace
}  // namespace stackyard

namespace stackyard {
namespace {

using testing::GameWorld;

// Spawn, tap to play, win through the finish platform's trigger volume, and go
// on to the next level through the finish panel's button.
TEST(GameFlowTest, LevelIsPlayedAndWonThroughTheFinishPlatformThenTheNextOneSpawns) {
    GameWorld w;
    // The win has to come from an overlap of volumes, so this world needs the physics system,
    // added before the level is spawned.
    w.engine.AddSystem<PhysicsWorld>();
    // Child 1 of each level template is its finish platform. It is moved to z = 10, away from the
    // spawn at (-2, 0, 0), so the player does not win on arrival.
    for (Template* level : {&w.levelA, &w.levelB}) {
        SceneObject& finish = *level->root().GetChild(1);
        finish.transform.SetLocalPosition({0, 0, 10});
        finish.AttachComponent<BoxVolume>().SetTrigger(true);
    }
    SceneObject& player = w.playerTemplate.root();
    auto& body = player.AttachComponent<DynamicBody>();
    // Kinematic, so the player goes where its transform is set and is not moved by forces.
    body.kinematic = true;
    player.AttachComponent<BoxVolume>();
    // The canvas buttons, bound as content binds them.
    SceneObject& canvasTemplate = *w.sceneTemplate.root().GetChild(1);
    auto* canvasTemplateManager = canvasTemplate.FindComponent<CanvasManager>();
    // The handlers are bound by method name as text. Renaming TapToPlayButtonClick or NextLevel
    // means changing these strings too, as the compiler will not notice.
    canvasTemplateManager->tapToPlayButton->AttachComponent<Button>().onPress = {
        {Ref<Component>(*canvasTemplateManager), "TapToPlayButtonClick"}};
    canvasTemplateManager->nextLevelButton->AttachComponent<Button>().onPress = {
        {Ref<Component>(*canvasTemplateManager), "NextLevel"}};
    w.Start();

    EXPECT_EQ(w.BuiltTemplate(), "A");
    EXPECT_EQ(w.canvas->levelText->text, "Level 1");
    EXPECT_EQ(w.canvas->coinText->text, "0$");
    ASSERT_TRUE(w.canvas->tapToPlayButton->FindComponent<Button>()->Click());
    EXPECT_TRUE(w.game->isGameRunning);
    EXPECT_EQ(w.engine.log.Lines(), std::vector<std::string>{"Start Game"});

    w.Player()->transform().SetPosition({0, 0, 10});  // walk onto the platform
    // Gives physics time to notice the overlap, as setting the position alone does not finish the
    // level.
    w.engine.RunSeconds(0.1);
    EXPECT_FALSE(w.game->isGameRunning);
    EXPECT_EQ(w.canvas->finishInfoText->text, "Congratulations");
    EXPECT_TRUE(w.Player()->confettiVfx->activeFlag());
    EXPECT_TRUE(w.canvas->nextLevelButton->activeFlag());

    ASSERT_TRUE(w.canvas->nextLevelButton->FindComponent<Button>()->Click());
    w.engine.RunFrame();
    EXPECT_EQ(w.engine.store->GetInt("Level"), 1);
    EXPECT_EQ(w.BuiltTemplate(), "B");
    EXPECT_EQ(w.canvas->levelText->text, "Level 2");
    EXPECT_FALSE(w.game->isGameRunning);
    // Spawning the second level adds no start event; that would take another tap to play.
    EXPECT_THAT(w.Events(),
                ::testing::ElementsAre(Event{ProgressionStatus::Start, "Start The Game"},
                                       Event{ProgressionStatus::Complete, "Complate The Game"}));
}

}  // namespace
}  // namespace stackyard

namespace stackyard {
namespace {

TEST(GameFlowTest, AuthoredChecksNameWhatTheSceneLacks) {
    Template scene("scene");
    auto& canvas = scene.root().AttachComponent<CanvasManager>();
    // The panel is named but lacks a FadeGroup, so the check must complain about the fade and not
    // about a missing finishRect.
    canvas.finishRect = scene.root().AddChild("Finish");  // no FadeGroup
    auto& levels = scene.root().AddChild("Levels").AttachComponent<LevelManager>();
    // Two carrier templates against the single spawn position added below, which sets up the count
    // mismatch. The scene root serves for both, since only their number matters here.
    levels.personPrefabList = {Ref<SceneObject>(scene.root()), Ref<SceneObject>(scene.root())};
    levels.personSpawnPositions = scene.root().AddChild("Spawns");
    levels.personSpawnPositions->AddChild("Spawn0");

    AuthoredCheck canvasCheck;
    canvas.Check(canvasCheck);
    // Many canvas fields are left unset, so only the errors of interest are looked for. The level
    // check below is compared as a complete list, in order.
    EXPECT_THAT(canvasCheck.errors(),
                ::testing::Contains("levelText must name a widget of the canvas"));
    EXPECT_THAT(canvasCheck.errors(),
                ::testing::Contains("finishRect needs a FadeGroup for its fade"));
    EXPECT_THAT(canvasCheck.errors(),
                ::testing::Not(::testing::Contains(::testing::HasSubstr("finishRect must"))));

    AuthoredCheck levelCheck;
    levels.Check(levelCheck);
    EXPECT_THAT(levelCheck.errors(),
                ::testing::ElementsAre(
                    "wallOpenCount 0 is outside 0 (excluded) to 100",
                    "levelPrefabsList needs at least one level template",
                    "personSpawnPositions has 1 children but personPrefabList has 2 carrier "
                    "templates",
                    "materialList needs three entries (brick, metal, wood), has 0",
                    "moneyPrefab names no coin template"));
}

}  // namespace
}  // namespace stackyard

namespace stackyard {
namespace {

// Each carrier needs a ground floor gate with its own myIndex in each level, and colour indices
// used by paint gates must exist in houseColorList. The level here breaks both rules once: the
// rival's only gate is upstairs, and a piece uses index 3.
TEST(GameFlowTest, AuthoredCheckFindsLevelsWithoutACarriersGateOrColour) {
    Template player("carriers/player");
    auto& runner = player.root().AttachComponent<PlayerDisplay>();
    runner.myIndex = 1;
    Template rival("carriers/rival");
    rival.root().name = "Rival";
    rival.root().AttachComponent<EnemyDisplay>().myIndex = 2;
    Template level("levels/a");
    level.root().name = "LevelA";
    level.root().AddChild("PlayerGate").AttachComponent<GateDisplay>().myIndex = 1;
    auto& upstairs = level.root().AddChild("Upstairs").AttachComponent<GateDisplay>();
    upstairs.myIndex = 2;
    upstairs.myFloor = 1;  // off the ground floor a gate takes index 0: no seat for the rival
    auto& paintGate = level.root().AddChild("PaintGate").AttachComponent<GateDisplay>();
    paintGate.paint = true;
    SceneObject& piece = level.root().AddChild("Piece");
    piece.AttachComponent<PropTyper>().colorIndex = 3;
    paintGate.pieceList.emplace_back(piece);

    Template scene("scene");
    auto& levels = scene.root().AttachComponent<LevelManager>();
    levels.levelPrefabsList = {Ref<SceneObject>(level.root())};
    levels.personPrefabList = {Ref<SceneObject>(player.root()), Ref<SceneObject>(rival.root())};
    levels.personSpawnPositions = scene.root().AddChild("Spawns");
    // Two spawn positions for two carriers, so the count mismatch from the previous test does not
    // appear here.
    levels.personSpawnPositions->AddChild("0");
    levels.personSpawnPositions->AddChild("1");
    levels.materialList.assign(3, std::make_shared<Material>());
    levels.moneyPrefab = scene.root().AddChild("Coin");
    // Three colours allow indices 0 to 2, so the piece's index 3 is just one past the end.
    levels.houseColorList.assign(3, Color::White());
    levels.wallOpenCount = 1.0f;

    AuthoredCheck check;
    levels.CheckAuthored(check);
    // The other fields were given valid values, so these two errors must be the entire list. Each
    // names the template by list position and object name, so an author can find it.
    EXPECT_THAT(check.errors(),
                ::testing::ElementsAre(
                    "levelPrefabsList[0] (LevelA) has no gate with myIndex 2 on floor 0 for "
                    "personPrefabList[1] (Rival)",
                    "levelPrefabsList[0] (LevelA) paints with colour index 3 but houseColorList "
                    "has 3 entries"));
}

}  // namespace
}  // namespace stackyard
