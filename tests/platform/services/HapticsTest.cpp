/*
 * Checks that the haptics service counts pulses by strength, notes clock readings for heavy pulses
 * alone, and does neither while switched off. The tests call the impact methods and then read the
 * public counters and times. A subclass that overrides the protected pulse hook shows whether a
 * call got as far as the device.
 */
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
    // The lambda captures now by reference, so assigning to now moves the clock between pulses.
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

// A device behind the service: what reaches the motor.
class CountingDevice : public Haptics {
public:
    int pulses = 0;

protected:
    // The base method isn't called here, yet mediumImpacts is still expected to reach 1, so the
    // counting must stay outside this hook.
    void Pulse(ImpactStrength /*strength*/) override { ++pulses; }
};

TEST(HapticsTest, SwitchedOffNothingReachesTheDeviceOrTheRecord) {
    CountingDevice haptics;
    haptics.clock = [] { return 1.0; };
    haptics.enabled = false;
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.HeavyImpact();
    EXPECT_EQ(haptics.pulses, 0);
    EXPECT_EQ(haptics.lightImpacts + haptics.mediumImpacts + haptics.heavyImpacts, 0);
    EXPECT_THAT(haptics.pulseTimes, IsEmpty());

    haptics.enabled = true;
    haptics.MediumImpact();
    EXPECT_EQ(haptics.pulses, 1);
    EXPECT_EQ(haptics.mediumImpacts, 1);
}

}  // namespace
}  // namespace stackyard
