#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace stackyard {

bool Input::KeyDown(Key key) const {
    return Known(key) && keyDown_[static_cast<size_t>(key)];
}

bool Input::KeyHeld(Key key) const {
    return Known(key) && keyHeld_[static_cast<size_t>(key)];
}

float Input::Axis(const std::string& name) const {
    const auto found = axes_.find(name);
    return found == axes_.end() ? 0.0f : found->second;
}

void Input::SetAxis(const std::string& name, float value) {
    axes_[name] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void Input::SetScreenSize(glm::vec2 size) {
    // Written as !(x >= 1) so NaN is caught too.
    screenSize_.x = !(size.x >= 1.0f) ? 1.0f : size.x;
    screenSize_.y = !(size.y >= 1.0f) ? 1.0f : size.y;
}

void Input::PressPointer(glm::vec2 position) {
    pointerPosition_ = position;
    if (!pointerHeld_) {
        pointerDown_ = true;
        pointerHeld_ = true;
    }
}

void Input::MovePointer(glm::vec2 position) {
    pointerPosition_ = position;
}

void Input::ReleasePointer(glm::vec2 position) {
    pointerPosition_ = position;
    if (pointerHeld_) {
        pointerHeld_ = false;
        pointerUp_ = true;
    }
}

void Input::PressKey(Key key) {
    if (!Known(key)) {
        return;
    }
    const auto index = static_cast<size_t>(key);
    if (!keyHeld_[index]) {
        keyDown_[index] = true;
        keyHeld_[index] = true;
    }
}

void Input::ReleaseKey(Key key) {
    if (Known(key)) {
        keyHeld_[static_cast<size_t>(key)] = false;
    }
}

void Input::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    keyDown_.fill(false);
}

}  // namespace stackyard
