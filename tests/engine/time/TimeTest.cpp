/*
 * Checks how Time splits frame time into fixed physics steps, carries the remainder over and keeps
 * its totals precise. The first two tests use Time directly; the last runs a real engine.
 */
#include "engine/time/Time.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeTest, PhysicsStepsAreWholeFixedStepsOfTheFrame) {
    struct Case {
        float dt;
        int steps;
    };
    // Whole steps of 0.02 are counted: 0.05 holds 2.5 of them and gives 2, 0.33 holds 16.5 and
    // gives 16. A negative frame gives none.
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
    // 0.03 + 0.01 + 0.5: the frozen frame still counts here.
    EXPECT_FLOAT_EQ(static_cast<float>(clock.unscaledTime), 0.54f);
    EXPECT_EQ(clock.deltaTime, 0.0f);
}

TEST(TimeTest, LateInARunAFrameStillReadsAsItsFullLength) {
    // As floats, 100000 s plus a frame would read 0.0156 s later rather than 0.0167.
    volley::Engine engine{volley::EngineConfig{}};
    engine.GetTime().time = 100000.0;
    engine.GetTime().unscaledTime = 100000.0;
    const float frame = 1.0f / 60.0f;
    engine.Frame(frame);
    // A double near 100000 keeps every bit of the float frame, so exact equality holds.
    EXPECT_EQ(volley::Time::GameTime() - 100000.0, static_cast<double>(frame));
    EXPECT_EQ(volley::Time::UnscaledTime() - 100000.0, static_cast<double>(frame));
}

} // namespace
