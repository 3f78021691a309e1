/*
 * Hand-built SDL events go straight into a WindowInput, which writes pointer and key state to an
 * Input and raises flags in an Actions record; no window or event queue is involved. The helper
 * functions fill in the few SDL fields that matter, and the fixture passes each event on with the
 * same three objects. State therefore builds up within a test, and the order of the events is part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/window/WindowInput.h"
#include "platform/input/Input.h"

namespace stackyard::app {
namespace {

// SDL_Event is a union, so the fields must be written through the member that matches the type.
// Passing SDL_TOUCH_MOUSEID as the source marks an event as one SDL made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// SDL gives touch positions as fractions of the window from its top left, not as pixels.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { window.SetSizes({540, 960}, {1080, 1920}); }  // a 2x screen
    void Send(const SDL_Event& event) { window.Handle(event, input, actions); }

    WindowInput window;
    Input input;
    WindowInput::Actions actions;
};

TEST_F(WindowInputTest, MouseMapsToDrawablePixelsFromTheBottomLeft) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_TRUE(input.PointerDown());
    // The point doubles to (200, 400) and y is then counted from the bottom: 1920 - 400 = 1520.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(200, 1920 - 400));
    Send(Mouse(SDL_MOUSEMOTION, 110, 200));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 200));
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(220, 1520));
}

TEST_F(WindowInputTest, ATouchPressesOnceAndItsMouseCopiesAreDropped) {
    Send(Finger(SDL_FINGERDOWN, 0.25f, 0.75f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID));
    // 0.25 * 1080 = 270 and 1920 - 0.75 * 1920 = 480. The mouse copy at (135, 720) maps to the
    // same point, so it is the held check after its release that shows the copies are dropped.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(270, 480));
    Send(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8));  // a second finger is not the pointer
    Send(Finger(SDL_FINGERMOTION, 0.9f, 0.1f, 8));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(270, 480));
    input.EndFrame();
    Send(Mouse(SDL_MOUSEBUTTONUP, 135, 720, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(input.PointerHeld()) << "the made-up mouse release is dropped";
    Send(Finger(SDL_FINGERUP, 0.5f, 0.5f));
    EXPECT_TRUE(input.PointerUp());
    // The release moves the pointer too: half of 1080 by 1920.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(540, 960));
}

TEST_F(WindowInputTest, KeysGiveGameKeysAxesAndAppActions) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_w));
    EXPECT_TRUE(input.KeyDown(Key::Space));
    EXPECT_EQ(input.Axis("Horizontal"), -1.0f);
    EXPECT_EQ(input.Axis("Vertical"), 1.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
    // Game keys raise no app action. Nothing clears the record between sends, so the three flags
    // can be checked together further down.
    EXPECT_FALSE(actions.quit || actions.toggleFps || actions.toggleSound);
    Send(KeyEvent(SDL_KEYDOWN, SDLK_F3));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_m));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(actions.toggleFps && actions.toggleSound && actions.quit);
    // Escape is both an app action and a game key; asking to quit does not swallow it.
    EXPECT_TRUE(input.KeyDown(Key::Escape));
}

TEST_F(WindowInputTest, GoingToTheBackgroundPausesAndLetsGoOfTheFinger) {
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Send(minimised);
    EXPECT_TRUE(window.background());
    // No finger-up event was sent: minimising alone has to end the press.
    EXPECT_FALSE(input.PointerHeld());
    SDL_Event back{};
    back.type = SDL_WINDOWEVENT;
    back.window.event = SDL_WINDOWEVENT_RESTORED;
    Send(back);
    EXPECT_FALSE(window.background());
}

}  // namespace
}  // namespace stackyard::app
