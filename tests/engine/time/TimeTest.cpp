#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeTest, PhysicsStepsAreWholeFixedStepsOfTheFrame) {
    struct Case {
        float dt;
        int steps;
    };
    const Case cases[] = {{0.0f, 0}, {0.019f, 0}, {0.02f, 1}, {0.03f, 1}, {0.04f, 2}, {0.05f, 2}, {0.33f, 16}, {-1.0f, 0}};
    for (Case c : cases) EXPECT_EQ(volley::Time::PhysicsStepsFor(c.dt), c.steps) << "dt " << c.dt;
}

TEST(TimeTest, LeftoverTimeCarriesToTheNextFrameAndScaleZeroFreezesGameTime) {
    volley::Time clock;
    EXPECT_EQ(clock.BeginFrame(0.03f), 1);
    EXPECT_EQ(clock.BeginFrame(0.01f), 1) << "0.01 left over plus 0.01";
    clock.timeScale = 0.0f;
    const double before = clock.time;
    EXPECT_EQ(clock.BeginFrame(0.5f), 0);
    EXPECT_EQ(clock.time, before);
    EXPECT_FLOAT_EQ(static_cast<float>(clock.unscaledTime), 0.54f);
    EXPECT_EQ(clock.deltaTime, 0.0f);
}

} // namespace
