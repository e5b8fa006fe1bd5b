#pragma once
// Small integer hashes for looks that must come out the same every run (which blocks of a wall
// crack, where the stones and chips lie) without drawing from the game's random source, which
// would change what the game itself rolls.

#include <cstdint>

namespace volley {

/// Scrambles the bits of `x`; neighbouring inputs give unrelated outputs.
inline uint32_t HashMix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/// A hash as a number in [0, 1).
inline float HashUnit(uint32_t bits) {
    return static_cast<float>(bits >> 8) / static_cast<float>(1U << 24);
}

} // namespace volley
