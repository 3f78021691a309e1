/*
 * Exercises the versus canvas: its start panel, winner panel, buttons, the wait for an opponent
 * and the check of its authored widgets. Most tests use a small world holding just a game manager
 * and the canvas, while the button test needs the full GameWorld to show that the level is
 * untouched. The wait is random in length, so it is run frame by frame under a fixed seed and
 * recorded as a list of texts with times, which the dots and countdown tests then take apart.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "game/events/GameManager.h"
#include "game/ui/IoCanvasManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "tests/game/GameWorld.h"
#include "tests/game/ui/VersusCanvas.h"

namespace stackyard {
namespace {

using testing::AddFlag;
using testing::AddVersusCanvas;
using ::testing::ElementsAre;
using testing::GameWorld;

// Just a game manager and a versus canvas, each its own root.
struct VersusOnly {
    // The seed is set before anything is instantiated, so a run repeats exactly. The haptics clock
    // reads engine time, which lets pulse times be compared with the times at which texts appear.
    // It captures this, so a copied VersusOnly would still read the first one's engine. The frame
    // has to run before the lookups and the tests' first checks.
    explicit VersusOnly(uint64_t seed = 1) {
        engine.random.Seed(seed);
        engine.haptics->clock = [this] { return engine.time.time; };
        gameTemplate.root().AttachComponent<GameManager>();
        AddVersusCanvas(canvasTemplate.root());
        engine.scene.Instantiate(gameTemplate.root());
        engine.scene.Instantiate(canvasTemplate.root());
        engine.RunFrame();
        game = engine.scene.TheOne<GameManager>();
        io = engine.scene.TheOne<IoCanvasManager>();
    }
    // The wait ends by hiding its text, so this flag also tells RunWait when to stop.
    bool Showing() const { return io->waitText->sceneObject().activeFlag(); }

    Engine engine;
    Template gameTemplate{"game"};
    Template canvasTemplate{"versus"};
    GameManager* game = nullptr;
    IoCanvasManager* io = nullptr;
};

TEST(IoCanvasManagerTest, StartPanelShowsOncePerLifetimeAcrossSceneChanges) {
    VersusOnly w;
    SceneObject& canvas = w.io->sceneObject();
    EXPECT_TRUE(w.io->startRect->activeFlag());
    EXPECT_TRUE(w.io->nickWrited);
    w.io->startRect->SetActiveFlag(false);  // the panel's own widgets close it

    // Switching the object off and on must not count as a new lifetime and bring the panel back.
    canvas.SetActiveFlag(false);
    canvas.SetActiveFlag(true);
    w.engine.RunFrame();
    EXPECT_FALSE(w.io->startRect->activeFlag()) << "reactivation shows nothing";

    // A scene change: the canvas stays, the next scene's own canvas is a
    // duplicate that removes itself (and keeps nothing of its scene alive).
    w.engine.scene.Unload();
    w.engine.RunFrame();
    ASSERT_EQ(w.engine.scene.TheOne<IoCanvasManager>(), w.io);
    // The one root left is the canvas. The game manager went with its scene, so w.game must not be
    // used from here on.
    EXPECT_EQ(w.engine.scene.roots().size(), 1u);
    Template next("next");
    // The duplicate is a child with a sibling, not a root. If it kept its whole tree across scenes
    // before removing itself, NextLevelStuff would survive the second unload below.
    AddVersusCanvas(next.root().AddChild("NextCanvas"));
    next.root().AddChild("NextLevelStuff");
    w.engine.scene.Instantiate(next.root());
    w.engine.RunFrames(2);
    EXPECT_EQ(w.engine.scene.TheOne<IoCanvasManager>(), w.io);
    EXPECT_EQ(w.engine.scene.Find("NextCanvas"), nullptr);
    EXPECT_FALSE(w.io->startRect->activeFlag());
    w.engine.scene.Unload();
    w.engine.RunFrame();
    EXPECT_EQ(w.engine.scene.Find("NextLevelStuff"), nullptr);
    EXPECT_EQ(w.engine.scene.roots().size(), 1u);
}

TEST(IoCanvasManagerTest, VersusButtonsOnlyStartPlayAndLeaveTheLevelAlone) {
    // Both buttons must behave alike, so each is called through a member pointer on a fresh world.
    for (auto press : {&IoCanvasManager::NextLevel, &IoCanvasManager::RestartGame}) {
        GameWorld w;
        w.engine.store->SetInt("Level", 1);
        AddVersusCanvas(w.sceneTemplate.root().AddChild("Versus"));
        w.Start();
        IoCanvasManager& io = *w.engine.scene.TheOne<IoCanvasManager>();
        w.canvas->TapToPlayButtonClick();
        // Winning stops play and does its own save first, so what is compared below is the effect
        // of the press alone.
        w.game->LevelComplete();
        SceneObject* built = w.levels->levelList[0].Get();
        const int saved = w.engine.store->GetInt("Level");  // the win's own save

        (io.*press)();
        w.engine.RunFrame();
        EXPECT_TRUE(w.game->isGameRunning);
        EXPECT_EQ(w.levels->level, 1);
        EXPECT_EQ(w.engine.store->GetInt("Level"), saved);
        ASSERT_EQ(w.levels->levelList.size(), 1u);
        // Compares the object itself, not its looks: a level rebuilt in the same shape would still
        // fail.
        EXPECT_EQ(w.levels->levelList[0].Get(), built) << "no spawn";
        EXPECT_EQ(w.Events().back(),
                  (MemoryAnalytics::Event{ProgressionStatus::Start, "Start The Game"}));
        // Counts the whole run, the tap and the win included, so a press that reported twice would
        // show up here.
        EXPECT_EQ(w.Events().size(), 3u);
    }
}

TEST(IoCanvasManagerTest, WinnerPanelIsTheSameWhateverTheBool) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        VersusOnly w;
        Image& flag = AddFlag(w.io->sceneObject(), "Flag", "flags/tr.png");
        w.io->OpenFinishRect(success, "Ayse", flag);
        EXPECT_FALSE(w.io->retryLevelButton->activeFlag());
        EXPECT_TRUE(w.io->nextLevelButton->activeFlag());
        EXPECT_EQ(w.io->finishInfoText->text, "Winner");
        EXPECT_EQ(w.io->winnerName->text, "Ayse");
        EXPECT_EQ(w.io->winnerPlayerFlag->sprite, flag.sprite);
        EXPECT_FALSE(w.io->inGameRect->activeFlag());
        EXPECT_TRUE(w.io->finishRect->activeFlag());
        auto* group = w.io->finishRect->FindComponent<FadeGroup>();
        w.engine.RunSeconds(1.0);
        // Halfway through a two-second fade a linear one would stand at 0.5; easing out gives 1 -
        // 0.5 * 0.5 = 0.75.
        EXPECT_NEAR(group->alpha, 0.75f, 0.02f);
        w.engine.RunSeconds(1.0);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    }
    VersusOnly w;
    // A newly made sprite has an address of its own, so the comparison after the call can only
    // hold if the flag was left alone.
    auto authored = w.io->winnerPlayerFlag->sprite = std::make_shared<Sprite>();
    w.io->OpenFinishRect(true, "Nobody", Ref<Image>());
    EXPECT_EQ(w.io->winnerPlayerFlag->sprite, authored) << "no image: the flag stays";
}

// Runs the wait to its end; returns each distinct text in the order shown, and
// the time each first appeared.
struct Shown {
    std::string text;
    double at;
};
// A text is recorded when it differs from the one before it, so dots that come round again are
// listed again. The optional waiting list grows in step with the result: entry i is the game
// manager's waitIOPlayer at the moment text i appeared.
std::vector<Shown> RunWait(VersusOnly& w, std::vector<bool>* waiting = nullptr) {
    std::vector<Shown> shown;
    w.io->StartRoutine(w.io->WaitingForOppenent());
    auto note = [&] {
        const std::string& now = w.io->waitText->text;
        const bool authored = now == "authored";  // shown until the first dots
        if (w.Showing() && !authored && (shown.empty() || shown.back().text != now)) {
            shown.push_back({now, w.engine.time.time});
            if (waiting) {
                waiting->push_back(w.game->waitIOPlayer);
            }
        }
    };
    // Notes once before any frame runs, in case the routine has already set a text when it was
    // started.
    note();
    // The cap of 600 frames keeps a wait that never ends from hanging the test; the caller then
    // finds the text still showing.
    for (int frame = 0; frame < 60 * 10 && w.Showing(); ++frame) {
        w.engine.RunFrame();
        note();
    }
    return shown;
}

TEST(IoCanvasManagerTest, WaitingDotsCycleOneToFourTimesAsTheRepeatedDrawGives) {
    const std::vector<std::string> cycle = {"Waiting For Oppenent.", "Waiting For Oppenent..",
                                            "Waiting For Oppenent..."};
    std::map<size_t, int> runs;  // cycles -> seeds
    const int seeds = 400;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Using the loop index as the seed gives varied runs whose tally is the same every time.
        VersusOnly w(static_cast<uint64_t>(seed));
        std::vector<bool> waiting;
        std::vector<Shown> shown = RunWait(w, &waiting);
        EXPECT_FALSE(w.Showing()) << "seed " << seed << ": the wait ends";
        // The dots come first, whole cycles only, then the countdown.
        size_t dots = 0;
        while (dots < shown.size() && shown[dots].text.rfind("Waiting", 0) == 0) {
            ASSERT_EQ(shown[dots].text, cycle[dots % 3]) << "seed " << seed;
            EXPECT_TRUE(waiting[dots]);
            ++dots;
        }
        // A remainder would mean the countdown cut into a cycle, for example after two dots.
        ASSERT_EQ(dots % 3, 0u) << "seed " << seed;
        const size_t cycles = dots / 3;
        ASSERT_GE(cycles, 1u) << "seed " << seed;
        ASSERT_LE(cycles, 4u) << "seed " << seed;
        ++runs[cycles];
    }
    // 1/4, 3/8, 9/32, 3/32: a single draw would make four cycles as common as one.
    EXPECT_NEAR(runs[1], seeds / 4, 35);
    // These shares follow from drawing 1 to 4 afresh after each cycle and going on while the draw
    // exceeds the cycles done. Going on has chance 3/4 after one cycle, 2/4 after two and 1/4
    // after three, so two cycles come to 3/4 * 2/4 = 3/8. Of 400 seeds that is about 100, 150, 112
    // and 37, where a single draw would give 100 each.
    EXPECT_NEAR(runs[2], seeds * 3 / 8, 35);
    EXPECT_NEAR(runs[3], seeds * 9 / 32, 35);
    EXPECT_NEAR(runs[4], seeds * 3 / 32, 20);
}

TEST(IoCanvasManagerTest, CountdownCountsThreeTwoOneGoWithAPulseEachThenHides) {
    VersusOnly w(7);
    std::vector<bool> waiting;
    const std::vector<Shown> shown = RunWait(w, &waiting);
    size_t first = 0;
    // Skips the dots, whose number depends on the seed. If "3" never comes, first reaches the end
    // and the size check below fails before anything is indexed.
    while (first < shown.size() && shown[first].text != "3") {
        ++first;
    }
    ASSERT_EQ(shown.size() - first, 4u);
    const double start = shown[first].at;
    const double frame = w.engine.fixedFrameTime();
    struct Step {
        const char* text;
        double at;
        bool waiting;
    };
    // Times are in seconds from the "3". The gap before "GO !" is a full second, twice the others,
    // and waitIOPlayer is already off when that text appears.
    const Step steps[] = {
        {"3", 0.0, true}, {"2", 0.5, true}, {"1", 1.0, true}, {"GO !", 2.0, false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(steps[i].text);
        EXPECT_EQ(shown[first + i].text, steps[i].text);
        // Texts are only seen after whole frames, so each time may be off by about one frame.
        EXPECT_NEAR(shown[first + i].at - start, steps[i].at, 1.5 * frame);
        EXPECT_EQ(waiting[first + i], steps[i].waiting);
    }
    const std::vector<double>& pulses = w.engine.haptics->pulseTimes;
    ASSERT_EQ(pulses.size(), 4u);
    EXPECT_EQ(w.engine.haptics->heavyImpacts, 4);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(pulses[i] - start, steps[i].at, 1.5 * frame) << steps[i].text;
    }
    // RunWait returns on the first frame with the text hidden, so the current time is the moment
    // of hiding: 2.0 for "GO !" plus 0.5.
    EXPECT_NEAR(w.engine.time.time - start, 2.5, 1.5 * frame) << "hidden half a second after GO";
    EXPECT_FALSE(w.game->waitIOPlayer);
}

TEST(IoCanvasManagerTest, AuthoredCheckNamesMissingWidgetsAndTheFadeGroup) {
    Template canvas("versus");
    IoCanvasManager& io = AddVersusCanvas(canvas.root());
    // The untouched canvas has to pass first, otherwise the errors below could come from the
    // fixture.
    AuthoredCheck fine;
    io.Check(fine);
    EXPECT_TRUE(fine.ok());

    io.waitText = Ref<Text>();
    io.winnerName = Ref<Text>();
    // This panel exists but carries no FadeGroup, which sets its error apart from that of a
    // missing widget.
    io.finishRect = canvas.root().AddChild("PlainPanel");
    AuthoredCheck check;
    io.Check(check);
    // The match is exact in order and number, so an extra complaint about an intact widget fails
    // too.
    EXPECT_THAT(check.errors(), ElementsAre("waitText must name a widget of the versus canvas",
                                            "winnerName must name a widget of the versus canvas",
                                            "finishRect needs a FadeGroup for its fade"));
}

}  // namespace
}  // namespace stackyard
