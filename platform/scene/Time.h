#pragma once

#include <cstdint>

namespace stackyard {

// Time as components see it during a frame.
struct Time {
    double time = 0.0;               // scaled seconds since start, at this frame
    double deltaTime = 0.0;          // scaled seconds since the last frame
    double unscaledDeltaTime = 0.0;  // real seconds since the last frame
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;         // one physics step
    double maximumDeltaTime = 1.0 / 3.0;  // a stalled frame owes no more than this
    uint64_t frameCount = 0;              // frames begun so far
};

}  // namespace stackyard
