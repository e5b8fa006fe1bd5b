/*
 * Exercises the camera shake and burst list, which are static state shared by the whole process
 * and not owned by an engine. Shakes are read on the unscaled clock and bursts on game time, so
 * each test asks with the matching clock.
 */
#include "support/EngineFixture.h"

#include "engine/render/WorldEffects.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

using volley::WorldEffects;

namespace {

class WorldEffectsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Effects left by an earlier test would otherwise leak in, because a new engine does not
        // own this list.
        WorldEffects::Clear();
    }
    void TearDown() override {
        WorldEffects::Clear();
        EngineTest::TearDown();
    }
    static float Offset() {
        float right = 0.0f, up = 0.0f;
        WorldEffects::ShakeOffset(volley::Time::UnscaledTime(), right, up);
        // The larger of the two axes, so zero means the view is still in both directions.
        return std::max(std::fabs(right), std::fabs(up));
    }
};

TEST_F(WorldEffectsTest, AShakeFadesToNothingEvenWithTheGameStopped) {
    float previous = WorldEffects::ShakeAmplitude(1.0f, 0.0);
    EXPECT_FLOAT_EQ(previous, 1.0f);
    for (double age = 0.05; age < WorldEffects::SHAKE_DURATION; age += 0.05) {
        const float now = WorldEffects::ShakeAmplitude(1.0f, age);
        EXPECT_LT(now, previous);
        previous = now;
    }
    // The fade ends exactly at SHAKE_DURATION, and an age below zero also gives no shake.
    for (const double age : {double(WorldEffects::SHAKE_DURATION), 5.0, -0.1})
        EXPECT_EQ(WorldEffects::ShakeAmplitude(1.0f, age), 0.0f) << age;

    Frames(1);
    WorldEffects::AddShake(0.4f);
    Frames(3);
    EXPECT_GT(Offset(), 0.0f);
    volley::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(Offset(), 0.0f) << "half a second on the view is still, even with the game stopped";
    volley::Time::SetTimeScale(1.0f);
}

TEST_F(WorldEffectsTest, BurstsAgeOutAndTheListStaysBounded) {
    Frames(1);
    WorldEffects::AddBurst(volley::Vec3{1, 0, 2}, volley::Color::White());
    EXPECT_EQ(WorldEffects::Bursts(volley::Time::GameTime()).size(), 1u);
    EXPECT_TRUE(WorldEffects::Bursts(volley::Time::GameTime() - 1.0).empty()) << "a clock that went back drops it";
    // Added afresh, because the query with the earlier clock has already dropped the first burst.
    WorldEffects::AddBurst(volley::Vec3{1, 0, 2}, volley::Color::White());
    Frames(30);
    EXPECT_TRUE(WorldEffects::Bursts(volley::Time::GameTime()).empty());

    // Nothing draws a headless run, so adding alone must keep the list small.
    for (int i = 0; i < 1000; ++i) WorldEffects::AddBurst(volley::Vec3{}, volley::Color::White());
    EXPECT_EQ(WorldEffects::Bursts(volley::Time::GameTime()).size(), WorldEffects::MAX_BURSTS);
}

} // namespace
