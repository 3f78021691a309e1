#include "platform/services/Random.h"

#include <algorithm>

namespace stackyard {

namespace {

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Spreads one seed over the whole state; never yields the all-zero state xoshiro can't leave.
uint64_t SplitMix64(uint64_t& counter) {
    uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 2^24 - 1: a float holds every 24-bit integer exactly, and dividing by the largest one makes
// both 0 and 1 reachable.
constexpr uint32_t kValueSteps = (1u << 24) - 1;

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t counter = seed;
    for (uint64_t& word : state_) {
        word = SplitMix64(counter);
    }
}

uint64_t Random::Next() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws below `threshold` would favour the low values; 2^64 mod span of them, so rejecting
    // them leaves every value equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw = Next();
    while (draw < threshold) {
        draw = Next();
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // The top bits are xoshiro's strongest.
    const auto steps = static_cast<uint32_t>(Next() >> 40);
    return static_cast<float>(steps) / static_cast<float>(kValueSteps);
}

float Random::Range(float min, float max) {
    const float t = Value();
    // Weighted sum rather than min + (max - min) * t: it gives exactly min at t = 0 and exactly
    // max at t = 1. Separate statements keep compilers from fusing it into an FMA on some
    // platforms only, which would change the results there.
    const float fromMin = min * (1.0f - t);
    const float fromMax = max * t;
    const float value = fromMin + fromMax;
    // Rounding can step one ulp outside the range.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace stackyard
