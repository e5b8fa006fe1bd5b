/*
 * Turns each frame's real length into clock readings and a count of fixed physics steps.
 * physicsAccumulator carries the unused remainder into the next frame.
 */
#include "engine/time/Time.h"

#include "engine/core/Engine.h"

namespace volley {

namespace {
// Frame times are sums of floats; without slack 0.04 s could hold 1.9999 steps.
constexpr double STEP_SLACK = 1e-6;
} // namespace

Time& Time::Current() {
    return Engine::Current().GetTime();
}

int Time::PhysicsStepsFor(float dt) {
    Time clock;
    return clock.BeginFrame(dt);
}

int Time::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    ++frameCount;
    unscaledDeltaTime = unscaledDt;
    deltaTime = bPaused ? 0.0f : unscaledDt * timeScale;
    unscaledTime += unscaledDt;
    time += deltaTime;
    physicsAccumulator += deltaTime;
    int steps = 0;
    // From empty, a 0.05 s frame gives 2 steps and keeps 0.01 s. The slack can leave a tiny
    // negative rest, cleared below.
    while (physicsAccumulator + STEP_SLACK >= FIXED_DELTA_TIME) {
        physicsAccumulator -= FIXED_DELTA_TIME;
        ++steps;
    }
    if (physicsAccumulator < 0.0) physicsAccumulator = 0.0;
    return steps;
}

} // namespace volley
