#pragma once

#include <cstdint>

#include <glm/glm.hpp>

union SDL_Event;

namespace stackyard {
class Input;
}

namespace stackyard::app {

// Turns SDL events into the engine's input. Touches and the left mouse button
// are the primary pointer; the mouse events SDL makes up from touches are
// dropped, so one tap never counts twice. Positions become drawable pixels
// with the origin bottom-left (window points scaled on high-DPI screens). The
// arrow keys and WASD drive the "Horizontal" and "Vertical" axes.
class WindowInput {
public:
    // What the app itself should do about this batch of events.
    struct Actions {
        bool quit = false;
        bool toggleFps = false;
        bool toggleSound = false;
        bool resized = false;
    };

    void SetSizes(glm::ivec2 window, glm::ivec2 drawable);
    void Handle(const SDL_Event& event, Input& input, Actions& actions);

    // Minimised, hidden, out of focus or sent to the background by the system.
    bool background() const { return background_; }

private:
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromTouch(float x, float y) const;
    void UpdateAxes(Input& input) const;

    glm::vec2 window_{540.0f, 960.0f};
    glm::vec2 drawable_{540.0f, 960.0f};
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool background_ = false;
};

}  // namespace stackyard::app
