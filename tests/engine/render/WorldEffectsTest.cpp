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
        WorldEffects::Clear();
    }
    void TearDown() override {
        WorldEffects::Clear();
        EngineTest::TearDown();
    }
    static float Offset() {
        float right = 0.0f, up = 0.0f;
        WorldEffects::ShakeOffset(volley::Time::GameTime(), right, up);
        return std::max(std::fabs(right), std::fabs(up));
    }
};

TEST_F(WorldEffectsTest, AShakeFadesToNothingAndAStrongerOneTakesOver) {
    float previous = WorldEffects::ShakeAmplitude(1.0f, 0.0);
    EXPECT_FLOAT_EQ(previous, 1.0f);
    for (double age = 0.05; age < WorldEffects::SHAKE_DURATION; age += 0.05) {
        const float now = WorldEffects::ShakeAmplitude(1.0f, age);
        EXPECT_LT(now, previous);
        previous = now;
    }
    for (const double age : {double(WorldEffects::SHAKE_DURATION), 5.0, -0.1})
        EXPECT_EQ(WorldEffects::ShakeAmplitude(1.0f, age), 0.0f) << age;

    Frames(1);
    WorldEffects::AddShake(0.4f);
    Frames(3);
    EXPECT_GT(Offset(), 0.0f);
    WorldEffects::AddShake(0.05f); // weaker than what is left: ignored
    Frames(30);
    EXPECT_EQ(Offset(), 0.0f) << "half a second on the view is still";
}

TEST_F(WorldEffectsTest, BurstsAgeOutAndTheListStaysBounded) {
    Frames(1);
    WorldEffects::AddBurst(volley::Vec3{1, 0, 2}, volley::Color::White());
    EXPECT_EQ(WorldEffects::Bursts(volley::Time::GameTime()).size(), 1u);
    EXPECT_TRUE(WorldEffects::Bursts(volley::Time::GameTime() - 1.0).empty()) << "a clock that went back drops it";
    WorldEffects::AddBurst(volley::Vec3{1, 0, 2}, volley::Color::White());
    Frames(30);
    EXPECT_TRUE(WorldEffects::Bursts(volley::Time::GameTime()).empty());

    // Nothing draws a headless run, so adding alone must keep the list small.
    for (int i = 0; i < 1000; ++i) WorldEffects::AddBurst(volley::Vec3{}, volley::Color::White());
    EXPECT_EQ(WorldEffects::Bursts(volley::Time::GameTime()).size(), WorldEffects::MAX_BURSTS);
}

} // namespace
