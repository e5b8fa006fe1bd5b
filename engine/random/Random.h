#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/random/Pcg32.h"

namespace volley {

/// The game's seedable random source. Every draw is built from integer bits and exact float
/// steps, so a seed replays the same game on every platform. Not thread-safe; game logic runs on
/// one thread.
class Random {
public:
    explicit Random(uint64_t seed = 1) : generator(seed) {}

    /// Restarts the sequence: afterwards the draws match a fresh Random(seed).
    void SetSeed(uint64_t seed) { generator = Pcg32(seed); }

    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive) { return generator.Range(minInclusive, maxExclusive); }
    /// Uniform float in [min, max] with both ends reachable, in 2^24 - 1 equal steps.
    float Range(float min, float max);
    /// Uniform in [0, 1], both ends reachable.
    float Value();
    /// Uniform point in the unit disc (length <= 1).
    Vec2 InsideUnitCircle();

    /// The underlying generator, for callers that need raw bits.
    Pcg32& Generator() { return generator; }

private:
    Pcg32 generator;
};

} // namespace volley
