/*
 * Translates SDL events, one at a time, into pointer, key and axis state on Input, and raises
 * flags for what the app itself must do. Handle is the entry point; it converts positions with the
 * sizes from the last SetSizes call, so sizes belong before a batch of events. Finger, direction
 * and background state lasts between calls, since a press and its release are separate events. The
 * Actions flags belong to the caller and are only raised here, not cleared, so a fresh set is
 * needed for each batch.
 */
#include "app/window/WindowInput.h"

#include <SDL2/SDL.h>

#include "platform/input/Input.h"

namespace stackyard::app {

void WindowInput::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
    // Clamped to at least 1 by 1, so FromWindow can't divide by zero if a size comes in as 0.
    window_ = glm::max(glm::vec2(window), glm::vec2(1.0f));
    drawable_ = glm::max(glm::vec2(drawable), glm::vec2(1.0f));
}

glm::vec2 WindowInput::FromWindow(float x, float y) const {
    const glm::vec2 scale = drawable_ / window_;
    // With a 540x960 window on a 1080x1920 drawable the scale is 2, so a click at (100, 200)
    // becomes (200, 1520). The y is flipped because SDL counts down from the top.
    return {x * scale.x, drawable_.y - y * scale.y};
}

glm::vec2 WindowInput::FromTouch(float x, float y) const {
    // SDL gives touch positions as fractions of the window, so the window size isn't needed:
    // (0.25, 0.25) on a 1080x1920 drawable becomes (270, 1440).
    return {x * drawable_.x, (1.0f - y) * drawable_.y};
}

void WindowInput::UpdateAxes(Input& input) const {
    // One direction alone gives 1 or -1; opposite directions held together cancel to 0.
    input.SetAxis("Horizontal", static_cast<float>(right_) - static_cast<float>(left_));
    input.SetAxis("Vertical", static_cast<float>(up_) - static_cast<float>(down_));
}

void WindowInput::Handle(const SDL_Event& event, Input& input, Actions& actions) {
    switch (event.type) {
        case SDL_QUIT:
            actions.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    background_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    background_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    actions.resized = true;
                    break;
                default:
                    break;
            }
            if (background_ && input.PointerHeld()) {
                input.ReleasePointer(input.PointerPosition());  // no drag left stuck on
                fingerDown_ = false;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A real mouse is ignored while a finger is the pointer, and a finger is ignored while
            // the mouse holds it, so the two can't both drive one drag.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !fingerDown_) {
                input.PressPointer(FromWindow(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !fingerDown_) {
                input.ReleasePointer(FromWindow(static_cast<float>(event.button.x),
                                                static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
                input.MovePointer(FromWindow(static_cast<float>(event.motion.x),
                                             static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger down is the pointer until it lifts; others are ignored.
            if (!fingerDown_ && !input.PointerHeld()) {
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
                input.PressPointer(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                input.MovePointer(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            // Only the finger that started the press can end it; lifting a second one leaves the
            // drag going.
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                input.ReleasePointer(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // SDL repeats key-down while a key is held. Dropping the repeats gives one press per
            // hold and keeps F3 or M from toggling over and over.
            if (down && event.key.repeat) {
                break;
            }
            const auto press = [&](Key key) {
                if (down) {
                    input.PressKey(key);
                } else {
                    input.ReleaseKey(key);
                }
            };
            switch (event.key.keysym.sym) {
                case SDLK_SPACE:
                    press(Key::Space);
                    break;
                case SDLK_UP:
                    press(Key::ArrowUp);
                    up_ = down;
                    break;
                case SDLK_DOWN:
                    press(Key::ArrowDown);
                    down_ = down;
                    break;
                case SDLK_LEFT:
                case SDLK_a:
                    left_ = down;
                    break;
                case SDLK_RIGHT:
                case SDLK_d:
                    right_ = down;
                    break;
                case SDLK_w:
                    up_ = down;
                    break;
                case SDLK_s:
                    down_ = down;
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    press(Key::Escape);
                    // Or-ed rather than assigned, so a key-up later in the same batch can't take
                    // back a request already made.
                    actions.quit = actions.quit || down;
                    break;
                case SDLK_F3:
                    actions.toggleFps = actions.toggleFps || down;
                    break;
                case SDLK_m:
                    actions.toggleSound = actions.toggleSound || down;
                    break;
                default:
                    break;
            }
            UpdateAxes(input);
            break;
        }
        default:
            break;
    }
}

}  // namespace stackyard::app
