/*
 * Checks how Input turns raw press, move and release calls into the state a frame reads. Events
 * show at once, EndFrame clears the down and up edges, and held state, positions and axis values
 * carry over to the next frame. Each test feeds a fresh Input directly, with EndFrame as the frame
 * boundary. The last tests cover the limits put on axis values, screen size and safe insets.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace stackyard {
namespace {

struct PointerState {
    bool down;
    bool held;
    bool up;
};

// Compares all three flags at once, so an edge that should not be there fails as surely as a
// missing one.
void ExpectPointer(const Input& input, PointerState expected) {
    EXPECT_EQ(input.PointerDown(), expected.down);
    EXPECT_EQ(input.PointerHeld(), expected.held);
    EXPECT_EQ(input.PointerUp(), expected.up);
}

TEST(InputTest, PointerEdgesLastOneFrameAndHeldLastsUntilRelease) {
    Input input;
    input.PressPointer({10, 20});
    ExpectPointer(input, {true, true, false});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));

    input.EndFrame();
    ExpectPointer(input, {false, true, false});
    input.MovePointer({30, 40});
    ExpectPointer(input, {false, true, false});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));

    input.EndFrame();
    // The release brings its own position, so (35, 45) is read without a move before it.
    input.ReleasePointer({35, 45});
    // Held drops in the frame of the release itself, while the up edge is still showing.
    ExpectPointer(input, {false, false, true});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(35, 45));

    input.EndFrame();
    ExpectPointer(input, {false, false, false});
}

TEST(InputTest, TapBetweenTwoFramesIsSeenByTheNextFrame) {
    Input input;
    input.PressPointer({5, 5});
    input.ReleasePointer({5, 5});
    // Both edges survive although held is already false again; code that only compared held
    // between frames would miss this tap.
    ExpectPointer(input, {true, false, true});
    input.EndFrame();
    ExpectPointer(input, {false, false, false});
}

TEST(InputTest, RepeatedPressWhileHeldIsNoNewEdge) {
    Input input;
    input.PressPointer({1, 1});
    input.PressKey(Key::Space);
    // Clears the first edges, so a down seen after this could only come from the repeated press.
    input.EndFrame();

    // What a touch driver glitch or keyboard auto-repeat sends.
    input.PressPointer({2, 2});
    input.PressKey(Key::Space);
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.KeyDown(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    // The repeat makes no edge but still moves the pointer, from (1, 1) to (2, 2).
    EXPECT_EQ(input.PointerPosition(), glm::vec2(2, 2));

    input.ReleasePointer({2, 2});
    // Clears the up edge of the real release, so the check below sees only what the second one
    // does.
    input.EndFrame();
    input.ReleasePointer({3, 3});  // a second release of an already released pointer
    EXPECT_FALSE(input.PointerUp());
}

class InputKeyTest : public ::testing::TestWithParam<Key> {};

TEST_P(InputKeyTest, KeyHasItsOwnEdgesAndHeldState) {
    const Key key = GetParam();
    Input input;
    input.PressKey(key);
    // Exactly one of the four keys may react; the other three must stay untouched.
    for (const Key other : {Key::Space, Key::ArrowUp, Key::ArrowDown, Key::Escape}) {
        EXPECT_EQ(input.KeyDown(other), other == key);
        EXPECT_EQ(input.KeyHeld(other), other == key);
    }

    input.EndFrame();
    EXPECT_FALSE(input.KeyDown(key));
    EXPECT_TRUE(input.KeyHeld(key));

    input.ReleaseKey(key);
    EXPECT_FALSE(input.KeyHeld(key));
    input.EndFrame();
    // After a release the same key makes a new edge, so the suppression of repeats ends with the
    // release.
    input.PressKey(key);
    EXPECT_TRUE(input.KeyDown(key));
}

INSTANTIATE_TEST_SUITE_P(Keys, InputKeyTest,
                         ::testing::Values(Key::Space, Key::ArrowUp, Key::ArrowDown, Key::Escape));

TEST(InputTest, KeyPressedAndReleasedBetweenFramesStillCountsAsDown) {
    Input input;
    input.PressKey(Key::ArrowUp);
    input.ReleaseKey(Key::ArrowUp);
    EXPECT_TRUE(input.KeyDown(Key::ArrowUp));
    EXPECT_FALSE(input.KeyHeld(Key::ArrowUp));
    input.EndFrame();
    EXPECT_FALSE(input.KeyDown(Key::ArrowUp));
}

struct AxisCase {
    float set;
    float read;
};

class InputAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(InputAxisTest, IsClampedAndKeptAcrossFrames) {
    Input input;
    input.SetAxis("Horizontal", GetParam().set);
    input.EndFrame();
    // Read after EndFrame, which must not reset it. Values are held to -1 to 1: 2 reads as 1, -5
    // as -1, infinity as 1, and NaN as 0.
    EXPECT_EQ(input.Axis("Horizontal"), GetParam().read);
    EXPECT_EQ(input.Axis("Vertical"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, InputAxisTest,
                         ::testing::Values(AxisCase{0.25f, 0.25f}, AxisCase{-1.0f, -1.0f},
                                           AxisCase{2.0f, 1.0f}, AxisCase{-5.0f, -1.0f},
                                           AxisCase{INFINITY, 1.0f}, AxisCase{NAN, 0.0f}));

TEST(InputTest, ScreenSizeDefaultsToPortraitAndNeverReachesZero) {
    Input input;
    EXPECT_EQ(input.ScreenSize(), glm::vec2(540, 960));
    input.SetScreenSize({1080, 1920});
    EXPECT_EQ(input.ScreenSize(), glm::vec2(1080, 1920));
    // Each component is corrected by itself: the zero width and the NaN height both become 1.
    input.SetScreenSize({0, NAN});
    EXPECT_EQ(input.ScreenSize(), glm::vec2(1, 1));
}

// Whatever a host reports, the safe area is a real part of the screen.
TEST(InputTest, SafeInsetsLeaveAtLeastAPixelOfScreen) {
    struct Case {
        SafeInsets given;
        glm::vec2 safeMin, safeSize;
    };
    // The first inset moves SafeMin().x and the fourth SafeMin().y; the other two only shrink the
    // size, as in 844 - 47 - 34 = 763. Negative, NaN and infinite insets count as 0. In the last
    // case 300 + 100 exceeds 390, so both are scaled by 389 / 400 to 291.75 and 97.25, which
    // leaves 1.
    const Case cases[] = {
        {{}, {0, 0}, {390, 844}},
        {{0, 47, 0, 34}, {0, 34}, {390, 763}},
        {{-5, NAN, INFINITY, 10}, {0, 10}, {390, 834}},
        // More than the screen: cut down in proportion, one pixel left.
        {{300, 0, 100, 0}, {300 * 389 / 400.0f, 0}, {1, 844}},
    };
    for (const Case& c : cases) {
        Input input;
        input.SetScreenSize({390, 844});
        input.SetSafeInsets(c.given);
        EXPECT_NEAR(input.SafeMin().x, c.safeMin.x, 1e-3f);
        EXPECT_NEAR(input.SafeMin().y, c.safeMin.y, 1e-3f);
        EXPECT_NEAR(input.SafeSize().x, c.safeSize.x, 1e-3f);
        EXPECT_NEAR(input.SafeSize().y, c.safeSize.y, 1e-3f);
    }
}

}  // namespace
}  // namespace stackyard
