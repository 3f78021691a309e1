#pragma once

#include <cmath>

namespace stackyard {

// Trigonometry whose float result is the same on every build. The float
// functions of the native C library and of the browser build's differ in the
// last bit now and then (one rounds correctly, the other within an ulp), and a
// bit is enough to move a placement decision by a frame and the trace with it.
// Worked in double and rounded once, the two agree but for a result lying
// within a double's rounding of a float boundary. Use these wherever a result
// reaches the game's decisions (what is placed, shown or hidden where).
inline float SameTan(float x) {
    return static_cast<float>(std::tan(static_cast<double>(x)));
}
inline float SameAtan(float x) {
    return static_cast<float>(std::atan(static_cast<double>(x)));
}
inline float SameAtan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float SameSin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float SameCos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

}  // namespace stackyard
