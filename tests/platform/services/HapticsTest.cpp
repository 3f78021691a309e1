#include "platform/services/Haptics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(HapticsTest, CountsEveryPulseAndTimesThoseAfterAClockIsSet) {
    Haptics haptics;
    haptics.HeavyImpact();
    EXPECT_EQ(haptics.heavyImpacts, 1);
    EXPECT_THAT(haptics.pulseTimes, IsEmpty());

    double now = 1.5;
    haptics.clock = [&] { return now; };
    haptics.HeavyImpact();
    now = 2.25;
    haptics.HeavyImpact();
    EXPECT_EQ(haptics.heavyImpacts, 3);
    EXPECT_THAT(haptics.pulseTimes, ElementsAre(1.5, 2.25));
}

TEST(HapticsTest, CountsEachStrengthApartAndTimesOnlyHeavyPulses) {
    Haptics haptics;
    haptics.clock = [] { return 3.0; };
    haptics.LightImpact();
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.HeavyImpact();
    EXPECT_EQ(haptics.lightImpacts, 2);
    EXPECT_EQ(haptics.mediumImpacts, 1);
    EXPECT_EQ(haptics.heavyImpacts, 1);
    EXPECT_THAT(haptics.pulseTimes, ElementsAre(3.0));
}

}  // namespace
}  // namespace stackyard
