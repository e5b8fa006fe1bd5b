/*
 * Pins the scalar helpers and the smoothed follower meant for per-frame use. SmoothDamp takes the
 * current value and a velocity that it updates in place, so a caller must keep that velocity
 * between frames; the tests run it in loops this way. The loops check frame by frame for overshoot
 * or excess speed, and the runs without a speed limit must also arrive.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace volley {
namespace {

TEST(MathUtilTest, ClampLerpAndInverseLerpStayInRange) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(Clamp(-5, 0, 2), 0);
    EXPECT_EQ(Lerp(10, 20, 1.5f), 20.0f);
    EXPECT_EQ(Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_EQ(InverseLerp(10, 20, 12.5f), 0.25f);
    // A reversed range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_EQ(InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_EQ(InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(InverseLerp(3, 3, 3), 0.0f);   // empty range: no division by zero
    EXPECT_NEAR(90 * DEG2RAD, PI / 2, 1e-7f);
}

TEST(MathUtilTest, MoveTowardsNeverPassesTheTarget) {
    EXPECT_EQ(MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(MoveTowards(0, -10, 3), -3.0f);
    // Only 1 is left, so a step of 3 lands on 10 instead of 12.
    EXPECT_EQ(MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(MoveTowards(-9, -10, 3), -10.0f);
}

TEST(MathUtilTest, ApproximatelyUsesARelativeTolerance) {
    struct Case { float a, b; bool equal; };
    // The allowed gap grows with the values: 0.5 is nothing at 1e6, while 1e-5 is too much at 1.
    const Case cases[] = {
        {1, 1 + 1e-7f, true},
        {1, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},
        {-2, -2, true},
        {0, 1e-30f, false},   // near zero the tolerance is almost nothing
    };
    for (const Case& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(MathUtilTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case { float from, to, smoothTime, dt, initialVelocity; };
    const Case cases[] = {
        {0, 10, 0.3f, 1.0f / 60, 0},
        {5, -5, 0.1f, 1.0f / 30, 0},
        {0, 10, 0.05f, 1.0f, 0},        // a frame far longer than the smoothing time
        {0, 10, 0.0f, 1.0f / 60, 0},    // zero smoothing time must not divide by zero
        {0, 1, 0.5f, 1.0f / 60, 200},   // thrown at the target far too fast
        {0, 1, 0.5f, 1.0f / 60, -20},   // starting off the wrong way
    };
    for (const Case& c : cases) {
        float value = c.from;
        float velocity = c.initialVelocity;
        // Flips the comparison for falling runs, so a positive result means past the target in
        // both directions.
        float sign = c.to > c.from ? 1.0f : -1.0f;
        for (int frame = 0; frame < 600; ++frame) {
            value = SmoothDamp(value, c.to, velocity, c.smoothTime, c.dt);
            ASSERT_LE(sign * (value - c.to), 0)
                << "passed the target at frame " << frame << ", smoothTime " << c.smoothTime;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << "smoothTime " << c.smoothTime << " dt " << c.dt;
    }
}

TEST(MathUtilTest, SmoothDampHonoursMaxSpeedAndIgnoresEmptyFrames) {
    float value = 0;
    float velocity = 0;
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 300; ++frame) {
        float next = SmoothDamp(value, 100, velocity, 1, dt, 5);
        EXPECT_LE((next - value) / dt, 5 * 1.001f) << "frame " << frame;
        value = next;
    }
    // 300 frames are 5 seconds, so a cap of 5 allows about 25; more than 20 shows it ran near the
    // cap.
    EXPECT_GT(value, 20);   // limited, not stalled

    // A frame of zero length must return the value as is and leave the velocity at 3.
    velocity = 3;
    EXPECT_EQ(SmoothDamp(value, 100, velocity, 1, 0), value);
    EXPECT_EQ(velocity, 3);
}

TEST(MathUtilTest, SmoothDampVec3StaysOnTheLineAndStopsAtTheTarget) {
    const Vec3 start{0, 0, 0};
    const Vec3 target{3, -4, 12};
    const float dts[] = {1.0f / 60, 0.5f};
    for (float dt : dts) {
        Vec3 position = start;
        Vec3 velocity = Vec3::Zero();
        float distance = Vec3::Distance(position, target);
        for (int frame = 0; frame < 600; ++frame) {
            position = SmoothDamp(position, target, velocity, 0.2f, dt);
            float now = Vec3::Distance(position, target);
            ASSERT_LE(now, distance + 1e-5f) << "dt " << dt << " frame " << frame;
            // The dot product turns negative once the position lies beyond the target along the
            // path.
            ASSERT_GE(Vec3::Dot(target - start, target - position), -1e-4f) << "passed the target";
            distance = now;
        }
        EXPECT_LT(distance, 1e-3f) << "dt " << dt;
        // The path is 13 long, so this cross product is 13 times the distance from the line.
        EXPECT_LT(Vec3::Cross(target - start, position - start).Length(), 1e-3f) << "left the line";
    }

    Vec3 velocity{0, 0, 100};
    Vec3 position{0, 0, 0};
    for (int frame = 0; frame < 300; ++frame) {
        Vec3 next = SmoothDamp(position, {0, 0, 10}, velocity, 1, 1.0f / 60, 4);
        // The starting speed of 100 is the bound checked here, not the cap of 4.
        EXPECT_LE((next - position).Length() * 60, 100.0f) << "frame " << frame;
        ASSERT_LE(next.z, 10) << "passed the target at frame " << frame;
        position = next;
    }
}

} // namespace
} // namespace volley
