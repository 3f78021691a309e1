/*
 * Holds a colour as four floats and blends two through glm vectors, alpha included.
 */
#pragma once

#include <glm/glm.hpp>

namespace stackyard {

// Linear RGBA, each channel 0 to 1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;
};

// t is not clamped: 0 gives from, 1 gives to and 1.5 overshoots; halfway from Clear to White every
// channel is 0.5.
inline Color Lerp(const Color& from, const Color& to, float t) {
    return Color::FromVec4(from.ToVec4() * (1.0f - t) + to.ToVec4() * t);
}

}  // namespace stackyard
