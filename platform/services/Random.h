#pragma once

#include <array>
#include <cstdint>

namespace stackyard {

// The one random source. Built from integer operations only (xoshiro256** seeded by splitmix64),
// so a seed gives the same sequence on every compiler and platform and a recorded run replays.
class Random {
public:
    explicit Random(uint64_t seed = 1);

    void Seed(uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform between min and max, both included, whichever is larger.
    float Range(float min, float max);

private:
    uint64_t Next();

    std::array<uint64_t, 4> state_{};
};

}  // namespace stackyard
