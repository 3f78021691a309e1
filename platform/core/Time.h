#pragma once

#include <cstdint>

namespace stackyard {

// Time as components see it during a frame.
struct Time {
    double time = 0.0;           // scaled seconds since start, at this frame
    double frameTime = 0.0;      // scaled seconds since the last frame
    double realFrameTime = 0.0;  // real seconds since the last frame
    double timeFactor = 1.0;
    double physicsStep = 0.02;        // one physics step
    double maxFrameTime = 1.0 / 3.0;  // a stalled frame owes no more than this
    uint64_t frameNumber = 0;         // frames begun so far
};

}  // namespace stackyard
