#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace stackyard {

enum class Key { Space, ArrowUp, ArrowDown, Escape };

// How far in from each edge of the screen the part a player can see and touch
// starts, in pixels: a notch, rounded corners, the system's bars. All zero on
// a plain window.
struct SafeInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const SafeInsets&) const = default;
};

// One frame's input. A backend (window, script, autopilot or test) writes it before the frame,
// components read it during the frame, and the frame loop calls EndFrame after it. Positions are
// screen pixels with the origin bottom-left and y up.
class Input {
public:
    // Primary pointer (first touch or left mouse button).
    // Went down this frame; stays true for the frame even if released again before it ran.
    bool PointerDown() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    // Released this frame.
    bool PointerUp() const { return pointerUp_; }
    glm::vec2 PointerPosition() const { return pointerPosition_; }

    // Went down this frame; a held key's auto-repeat does not count again.
    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;

    // "Horizontal", "Vertical" or any other name the backend sets; 0 until set.
    float Axis(const std::string& name) const;
    // Clamped to [-1, 1]; NaN counts as 0. Axes keep their value across frames.
    void SetAxis(const std::string& name, float value);

    glm::vec2 ScreenSize() const { return screenSize_; }
    // Each side is kept at least one pixel, so a minimised window can't cause a division by 0.
    void SetScreenSize(glm::vec2 size);
    // The screen's safe insets, as the backend last set them; never more than leaves one
    // pixel of screen each way (a smaller screen later shrinks what is read back).
    SafeInsets safeInsets() const;
    // Negative, infinite and NaN insets count as 0.
    void SetSafeInsets(SafeInsets insets);
    // The safe part of the screen: its lower-left corner and its size, in pixels.
    glm::vec2 SafeMin() const;
    glm::vec2 SafeSize() const;

    // Backend calls.
    void PressPointer(glm::vec2 position);
    void MovePointer(glm::vec2 position);
    void ReleasePointer(glm::vec2 position);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    // Clears what happened "this frame"; held state, positions and axes carry over.
    void EndFrame();

private:
    static constexpr size_t kKeyCount = 4;
    static bool Known(Key key) { return static_cast<size_t>(key) < kKeyCount; }

    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    glm::vec2 pointerPosition_{0.0f, 0.0f};
    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyHeld_{};
    std::unordered_map<std::string, float> axes_;
    glm::vec2 screenSize_{540.0f, 960.0f};
    SafeInsets safeInsets_;
};

}  // namespace stackyard
