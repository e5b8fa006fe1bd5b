#include "engine/render/PickupGlow.h"

#include <gtest/gtest.h>

namespace {

TEST(PickupGlowTest, SpinAndPulseStayInRangeAndKeepMovingLateInALongRun) {
    const volley::PickupGlow glow; // 120 degrees a second, 1.2 pulses a second
    for (const double time : {0.0, 0.4, 3.0, 1e6, 1e9}) {
        const float angle = glow.SpinAngle(time);
        EXPECT_GE(angle, 0.0f) << time;
        EXPECT_LT(angle, 360.0f) << time;
        EXPECT_GE(glow.Pulse(time), 0.0f) << time;
        EXPECT_LE(glow.Pulse(time), 1.0f) << time;
        // A float clock would stand still here after a few days of play.
        EXPECT_NEAR(glow.SpinAngle(time + 0.25) - angle + (glow.SpinAngle(time + 0.25) < angle ? 360.0f : 0.0f), 30.0f, 0.01f)
            << time;
    }
}

} // namespace
