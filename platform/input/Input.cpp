/*
 * Keeps the state of pointer, keys, axes and screen that components read during a frame. Press and
 * release calls change the held state and raise one-frame flags, which EndFrame lowers again.
 * Because the flags are separate from the held state, a press and release between two frames is
 * still seen. Safe insets are stored as set and fitted to the screen size on each read.
 */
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
    // Looked up with find, so asking for an unset name does not add it to the map.
    const auto found = axes_.find(name);
    return found == axes_.end() ? 0.0f : found->second;
}

void Input::SetAxis(const std::string& name, float value) {
    // NaN is tested first because clamping would let it through.
    axes_[name] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void Input::SetScreenSize(glm::vec2 size) {
    // Written as !(x >= 1) so NaN is caught too.
    screenSize_.x = !(size.x >= 1.0f) ? 1.0f : size.x;
    screenSize_.y = !(size.y >= 1.0f) ? 1.0f : size.y;
}

namespace {

float NotBelowZero(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// Two opposite insets cut down so at least a pixel of the side is left,
// each keeping its share of the cut.
void FitAcross(float& low, float& high, float side) {
    // With a side of 100 and insets of 90 and 30, room is 99 and taken 120, so both are scaled by
    // 0.825 to 74.25 and 24.75, which leaves one pixel.
    const float room = side - 1.0f;
    const float taken = low + high;
    if (taken > room) {
        const float keep = room > 0.0f ? room / taken : 0.0f;
        low *= keep;
        high *= keep;
    }
}

}  // namespace

SafeInsets Input::safeInsets() const {
    // Works on a copy, so insets cut down for a small screen return in full once it grows.
    SafeInsets insets = safeInsets_;
    FitAcross(insets.left, insets.right, screenSize_.x);
    FitAcross(insets.bottom, insets.top, screenSize_.y);
    return insets;
}

void Input::SetSafeInsets(SafeInsets insets) {
    safeInsets_ = {NotBelowZero(insets.left), NotBelowZero(insets.top), NotBelowZero(insets.right),
                   NotBelowZero(insets.bottom)};
}

glm::vec2 Input::SafeMin() const {
    const SafeInsets insets = safeInsets();
    return {insets.left, insets.bottom};
}

glm::vec2 Input::SafeSize() const {
    const SafeInsets insets = safeInsets();
    return screenSize_ - glm::vec2(insets.left + insets.right, insets.bottom + insets.top);
}

void Input::PressPointer(glm::vec2 position) {
    pointerPosition_ = position;
    // A press while already held only moves the pointer and does not count as a new one.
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
    // A release without a press before it raises no flag.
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
        // Leaves keyDown_ set, so a quick tap still shows as pressed until EndFrame.
        keyHeld_[static_cast<size_t>(key)] = false;
    }
}

void Input::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    keyDown_.fill(false);
}

}  // namespace stackyard
