#include "game/enemies/Ballistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float G = 9.81f;

// Where a body launched with `v` from `p` is, `t` seconds later, without drag.
Vec3 Flight(Vec3 p, Vec3 v, float t) {
    return p + v * t + Vec3{0.0f, -0.5f * G * t * t, 0.0f};
}

// Closest distance between the flight and `target`, sampled finely.
float Miss(Vec3 p, Vec3 v, Vec3 target) {
    float best = 1e9f;
    for (int i = 0; i <= 20000; ++i) best = std::min(best, Vec3::Distance(Flight(p, v, float(i) * 0.0005f), target));
    return best;
}

TEST(BallisticsTest, SameHeightAt45DegreesIsTheClassicRange) {
    const Vec3 v = BallisticLaunchVelocity({0, 0, 0}, {0, 0, 10}, 45.0f, G);
    EXPECT_NEAR(v.Length(), std::sqrt(G * 10.0f), 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
}

TEST(BallisticsTest, LaunchesPassThroughTheirTargets) {
    struct Case {
        Vec3 from, target;
        float angle;
    };
    const Case cases[] = {
        {{0, 1, 0}, {3, 0.5f, 12}, 45}, {{2, 0, 5}, {-4, 0, -3}, 30}, {{0, 5, 0}, {1, 0, 1}, 60},
        // On or above the launch line no speed exists at the asked angle: a steeper launch still hits.
        {{0, 0, 0}, {0, 10, 5}, 45}, {{0, 0, 0}, {0, 3, 0.01f}, 20},
    };
    for (const Case& c : cases) {
        const Vec3 v = BallisticLaunchVelocity(c.from, c.target, c.angle, G);
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_LT(Miss(c.from, v, c.target), 0.05f) << "from " << c.from << " to " << c.target;
    }
}

TEST(BallisticsTest, DegenerateTargetsGiveFiniteLaunchesWithHeadingZero) {
    EXPECT_EQ(BallisticLaunchVelocity({0, 5, 0}, {0, 0, 0}, 45.0f, G), Vec3::Zero()) << "straight below: just drop";
    EXPECT_EQ(BallisticLaunchVelocity({1, 1, 1}, {1, 1, 1}, 45.0f, G), Vec3::Zero()) << "at the launch point";
    const Vec3 up = BallisticLaunchVelocity({0, 0, 0}, {0, 5, 0}, 45.0f, G);
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y, std::sqrt(2.0f * G * 5.0f), 1e-3f) << "straight above: just reaches it";
    const Vec3 behind = BallisticLaunchVelocity({0, 0, 0}, {0, 0, -10}, 45.0f, G);
    EXPECT_LT(behind.z, 0.0f);
    EXPECT_NEAR(behind.x, 0.0f, 1e-4f);
}

} // namespace
