/*
 * Checks that FrameLoop calls its host's steps in a fixed order and ends when told to. A scripted
 * host appends one letter per call to a string, so a whole run is compared as text, such as ISADPW
 * for one full frame. Verdicts queued before the run steer the loop, and the engine's quit flag
 * can end it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/FrameLoop.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {
namespace {

// Writes down each call; answers Input and AfterFrame from a list, one a frame.
class RecordingHost : public FrameHost {
public:
    std::vector<HostVerdict> inputs;
    std::vector<HostVerdict> afters;
    std::string calls;
    double seconds = 0.25;

    HostVerdict Input(Engine&) override { return Next(inputs, "I"); }
    double FrameSeconds(const Engine&) override {
        calls += "S";
        return seconds;
    }
    HostVerdict AfterFrame(Engine&) override { return Next(afters, "A"); }
    void Draw(const Engine&) override { calls += "D"; }
    void Present() override { calls += "P"; }
    void Pace(const Engine&) override { calls += "W"; }

private:
    // An empty list answers Run, so a test queues only the verdicts up to the last one that
    // matters. A call to Run() therefore needs a queued Stop or the quit flag to end.
    HostVerdict Next(std::vector<HostVerdict>& list, const char* name) {
        calls += name;
        if (list.empty()) {
            return HostVerdict::Run;
        }
        const HostVerdict verdict = list.front();
        list.erase(list.begin());
        return verdict;
    }
};

TEST(FrameLoop, RunsTheStepsOfAFrameInOrderWithTheHostsFrameTime) {
    Engine engine;
    RecordingHost host;
    FrameLoop loop(engine, host);
    EXPECT_TRUE(loop.RunOneFrame());
    EXPECT_TRUE(loop.RunOneFrame());
    EXPECT_EQ(host.calls, "ISADPWISADPW");
    EXPECT_EQ(loop.framesRun(), 2);
    EXPECT_EQ(engine.time.frameNumber, 2);
    EXPECT_NEAR(engine.time.realFrameTime, 0.25, 1e-9);
}

TEST(FrameLoop, EndsWhereTheHostOrTheGameSaysSo) {
    struct Case {
        const char* name;
        std::vector<HostVerdict> inputs;
        std::vector<HostVerdict> afters;
        bool quitInGame;
        const char* calls;  // up to and including the frame that ended it
        long frames;
    };
    const HostVerdict R = HostVerdict::Run, K = HostVerdict::Skip, X = HostVerdict::Stop;
    // In the second case each Skip costs one I, the Run gives a full ISADPW and the Stop a last I,
    // with one frame counted. A frame stopped at A still counts, so R, X in afters gives ISADPW,
    // then ISA, and two frames.
    const std::vector<Case> cases = {
        {"stop at input runs no frame", {X}, {}, false, "I", 0},
        {"skipped frames run nothing, then go on", {K, K, R, X}, {}, false, "IIISADPWI", 1},
        {"stop after the frame leaves it undrawn", {}, {R, X}, false, "ISADPWISA", 2},
        {"the game's quit leaves the frame undrawn", {}, {}, true, "ISA", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.application.quitRequested = c.quitInGame;
        RecordingHost host;
        host.inputs = c.inputs;
        host.afters = c.afters;
        FrameLoop loop(engine, host);
        loop.Run();
        EXPECT_TRUE(loop.stopped());
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(loop.framesRun(), c.frames);
        // Once over, a browser that calls once more gets nothing run.
        EXPECT_FALSE(loop.RunOneFrame());
        // An unchanged string shows that not even Input is asked again.
        EXPECT_EQ(host.calls, c.calls);
    }
}

}  // namespace
}  // namespace stackyard::app
