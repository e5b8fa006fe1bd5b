#pragma once
// Game time as the frame loop advances it. Scaled time stops when the time scale is 0;
// unscaled time always runs.

#include <cstdint>

namespace volley {

class Time {
public:
    /// Fixed length of one physics step, in seconds of scaled time.
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    /// Longest frame the window front end passes on, so a stall does not explode the physics.
    static constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;

    /// The current engine's clock; throws when no engine exists.
    static Time& Current();

    /// Scaled seconds of the frame being run (unscaled frame time times the time scale).
    static float DeltaTime() { return Current().deltaTime; }
    /// Unscaled seconds of the frame being run.
    static float UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
    /// Scaled seconds since the engine started; stands still while the time scale is 0.
    /// A double: as a float it would round to coarser steps the longer the run, so a moment
    /// taken late in a run would compare differently from the same moment early in one.
    static double GameTime() { return Current().time; }
    /// Unscaled seconds since the engine started; a double for the same reason.
    static double UnscaledTime() { return Current().unscaledTime; }
    /// Frames begun so far; the first frame is 1.
    static uint64_t FrameCount() { return Current().frameCount; }
    /// 1 is real time, 0 freezes game time; negative values are treated as 0. Every scene
    /// switch sets it back to 1.
    static float TimeScale() { return Current().timeScale; }
    static void SetTimeScale(float scale) { Current().timeScale = scale < 0.0f ? 0.0f : scale; }
    /// The player's pause (Escape or P): game time stands still as at time scale 0, but the
    /// time scale keeps its value, so resuming gives back whatever the game had set. Every
    /// scene switch resumes.
    static bool Paused() { return Current().bPaused; }
    static void SetPaused(bool bPause) { Current().bPaused = bPause; }
    /// Whole physics steps a frame of `dt` unscaled seconds runs at time scale 1, from an empty accumulator.
    static int PhysicsStepsFor(float dt);

    // Engine-side state. Doubles so long runs do not lose precision.
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    bool bPaused = false;
    uint64_t frameCount = 0;
    double physicsAccumulator = 0.0;

    /// Advances the clocks by one frame and returns how many physics steps it holds.
    int BeginFrame(float unscaledDt);
};

} // namespace volley
