/*
 * Turns short timed scripts into pointer, key and axis input and checks what an Engine is given.
 * Parse either returns a script or fails and fills in an error text. A parsed script is then
 * stepped with BeforeFrame ahead of RunFrame, so that events due are in engine.input when the
 * frame runs. Time moves only through RunFrame, so the tests loop on engine.time.time to reach the
 * frame they want.
 */
#include <gtest/gtest.h>

#include "app/sim/InputScript.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {
namespace {

TEST(InputScript, BadLinesNameTheFileLineAndProblem) {
    // Comment lines count towards the line named: in "# fine\nsoon tap 1 2" the bad time is
    // reported at s.txt:2.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0.5 hop 1 2",
         "s.txt:1: unknown action \"hop\" (expected down, move, up, tap, "
         "tap-button, key or axis)"},
        {"# fine\nsoon tap 1 2", "s.txt:2: expected a time in seconds, got \"soon\""},
        {"1 tap 1 2\n0.5 tap 1 2", "s.txt:2: times must not decrease (0.5 after 1)"},
        {"-1 tap 1 2", "s.txt:1: the time must be a number of seconds, 0 or more"},
        {"1 down 5", "s.txt:1: down needs a pixel position: X Y"},
        {"1 key enter down", "s.txt:1: key needs a key (space, up, down, escape) and down or up"},
        {"1 tap 1 2 3", "s.txt:1: unexpected \"3\" after the tap event"},
        {"2", "s.txt:1: expected an action after the time"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, EventsReachInputAtTheirFrame) {
    std::string error;
    auto script = InputScript::Parse(
        "0 down 10 20  # lands\n"
        "0.1 move 30 40\n"
        "0.2 up 30 40\n"
        "0.5 tap 5 5\n"
        "0.5 key space down\n"
        "0.5 axis Horizontal 2\n",
        "s.txt", error);
    ASSERT_TRUE(script) << error;
    Engine engine;
    // The copy is taken between BeforeFrame and RunFrame, so the checks see what the frame was
    // given, whatever the frame then does to engine.input.
    const auto frame = [&] {
        script->BeforeFrame(engine);
        const Input snapshot = engine.input;
        engine.RunFrame();
        return snapshot;
    };
    Input first = frame();
    EXPECT_TRUE(first.PointerDown());
    EXPECT_EQ(first.PointerPosition(), glm::vec2(10, 20));
    // The bound sits between two frame starts, about 0.083 and 0.1, so rounding in the summed time
    // can't add or lose a frame.
    while (engine.time.time < 0.09) {
        frame();
    }
    EXPECT_EQ(frame().PointerPosition(), glm::vec2(30, 40));  // the frame that starts at 0.1
    while (engine.time.time < 0.49) {
        frame();
    }
    // The tap, the key and the axis are all timed 0.5 and must arrive together on this frame.
    Input tap = frame();
    EXPECT_TRUE(tap.PointerDown());
    EXPECT_TRUE(tap.KeyDown(Key::Space));
    EXPECT_EQ(tap.Axis("Horizontal"), 1.0f);  // clamped
    EXPECT_TRUE(frame().PointerUp()) << "a tap lifts on the next frame";
    EXPECT_TRUE(script->finished());
}

TEST(InputScript, TapButtonTapsTheCentreOfTheNamedWidget) {
    std::string error;
    auto script = InputScript::Parse("0 tap-button Play\n0.1 tap-button Missing", "s", error);
    ASSERT_TRUE(script) << error;
    Engine engine;
    SceneObject& play = engine.scene.CreateObject("Play");
    play.AttachComponent<UiBox>();  // never laid out: its rectangle is empty at 0, 0
    script->BeforeFrame(engine);
    EXPECT_TRUE(engine.input.PointerDown());
    engine.RunFrame();
    // This second frame lets the tap on Play lift, so the loop below starts with the pointer up
    // and any press in it could only come from Missing.
    script->BeforeFrame(engine);
    engine.RunFrame();
    while (engine.time.time < 0.2) {
        script->BeforeFrame(engine);
        EXPECT_FALSE(engine.input.PointerDown()) << "nothing named Missing to tap";
        engine.RunFrame();
    }
}

}  // namespace
}  // namespace stackyard::app
