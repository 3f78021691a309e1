#include "platform/services/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace stackyard {
namespace {

using ::testing::ElementsAre;

// A mix of every kind of draw, so a change to any of them shows up in a sequence comparison.
std::vector<double> Draws(Random& random) {
    std::vector<double> draws;
    for (int i = 0; i < 300; ++i) {
        draws.push_back(random.Range(-50, 50));
        draws.push_back(random.Value());
        draws.push_back(random.Range(-2.0f, 3.0f));
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random first(2024);
    Random second(2024);
    EXPECT_EQ(Draws(first), Draws(second));

    Random reseeded(99);
    Draws(reseeded);
    reseeded.Seed(2024);
    Random fresh(2024);
    EXPECT_EQ(Draws(reseeded), Draws(fresh));

    Random other(2025);
    EXPECT_NE(Draws(other), Draws(fresh));
    Random byDefault;
    Random one(1);
    EXPECT_EQ(Draws(byDefault), Draws(one));
}

// Pinned against an independent model of xoshiro256** seeded by splitmix64: replays recorded on
// one platform must play back identically on every other.
TEST(RandomTest, SequenceIsPinnedAcrossPlatforms) {
    Random random(42);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) {
        draws.push_back(random.Range(0, 1000));
    }
    EXPECT_THAT(draws, ElementsAre(742, 102, 9, 193, 476, 584, 754, 407));

    Random wide(7);
    EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), -2108526254);
    EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), 379873896);
    EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), -333558560);
}

struct IntRange {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, StaysInsideAndReachesEveryValueOfSmallRanges) {
    const auto [min, max] = GetParam();
    Random random(5);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
        seen.insert(value);
    }
    const long long span = static_cast<long long>(max) - min;
    if (span <= 16) {
        EXPECT_EQ(static_cast<long long>(seen.size()), span);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 3},
                                           IntRange{INT_MAX - 2, INT_MAX},
                                           IntRange{INT_MIN, INT_MIN + 3},
                                           IntRange{INT_MIN, INT_MAX}, IntRange{-1, INT_MAX}));

TEST(RandomTest, EmptyIntRangeGivesItsMinimum) {
    Random random;
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 2), 7);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeIsEvenlySpread) {
    Random random(11);
    std::vector<int> counts(10);
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        ++counts[static_cast<size_t>(random.Range(0, 10))];
    }
    // Seven standard deviations either side: only a skewed mapping lands outside.
    for (const int count : counts) {
        EXPECT_NEAR(count, draws / 10, 1000);
    }
}

TEST(RandomTest, ValueAndFloatRangeReachBothEndsAndNeverPassThem) {
    // Each end is one draw in 2^24, so any seed gets there within tens of millions of draws;
    // this one does within about half a million, which keeps the Debug run short.
    const uint64_t seed = 634;
    // Same seed, so each Range(float) call sees the same underlying draw as the Value beside it.
    Random values(seed);
    Random forward(seed);
    Random reversed(seed);
    // Bounds where min + (max - min) * t rounds away from max at t = 1.
    const float low = 0.3f;
    const float high = 1.9f;
    bool sawZero = false;
    bool sawOne = false;
    long long outside = 0;
    long long draws = 0;
    for (; draws < 400'000'000 && !(sawZero && sawOne); ++draws) {
        const float value = values.Value();
        const float up = forward.Range(low, high);
        const float down = reversed.Range(high, low);
        outside += !(value >= 0.0f && value <= 1.0f) + !(up >= low && up <= high) +
                   !(down >= low && down <= high);
        if (value == 0.0f) {
            sawZero = true;
            EXPECT_EQ(up, low);
            EXPECT_EQ(down, high);
        }
        if (value == 1.0f) {
            sawOne = true;
            EXPECT_EQ(up, high);
            EXPECT_EQ(down, low);
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(sawZero) << "after " << draws << " draws";
    EXPECT_TRUE(sawOne) << "after " << draws << " draws";
}

}  // namespace
}  // namespace stackyard
