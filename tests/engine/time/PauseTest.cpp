/*
 * Pauses and resumes the game with queued key presses and reads the result from the static Time
 * functions. A queued key takes effect in the next frame, so each press is followed by a frame
 * before anything is checked.
 */
#include "support/EngineFixture.h"

#include "engine/time/Time.h"

using testsupport::EngineTest;
using volley::Key;
using volley::Time;

namespace {
class PauseTest : public EngineTest {};
} // namespace

TEST_F(PauseTest, APauseKeyStopsGameTimeAndAnotherResumesAtTheScaleBefore) {
    Frames(2);
    Time::SetTimeScale(0.5f);
    engine->GetInput().QueueKeyDown(Key::K_Escape);
    Frames(1);
    EXPECT_TRUE(Time::Paused());
    const double game = Time::GameTime();
    const double unscaled = Time::UnscaledTime();
    Frames(30);
    EXPECT_EQ(Time::GameTime(), game);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledTime(), unscaled) << "unscaled time runs on while paused";
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "the game's time scale is left alone";

    engine->GetInput().QueueKeyDown(Key::K_P);
    Frames(1);
    EXPECT_FALSE(Time::Paused());
    // Resuming uses the scale kept during the pause, so a frame counts for half its length.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), FRAME * 0.5f);
}

TEST_F(PauseTest, BothKeysInOneFrameAreOnePressAndAPauseEndsWithTheScene) {
    // Taken as two presses, these would pause and resume at once, leaving the game running.
    engine->GetInput().QueueKeyDown(Key::K_Escape);
    engine->GetInput().QueueKeyDown(Key::K_P);
    Frames(1);
    EXPECT_TRUE(Time::Paused());
    Frames(1);
    EXPECT_TRUE(Time::Paused()) << "a key press counts in one frame only";
    engine->NewScene("Next");
    EXPECT_FALSE(Time::Paused()) << "no scene begins paused";
}
