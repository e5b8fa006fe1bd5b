#pragma once

#include <cstdint>

#include "engine/random/Pcg32.h"

namespace volley {

/// A random sequence of its own, for seeded shuffles and layouts: drawing from it never moves
/// the shared Random, so a seeded shuffle gives the same order however much else the game drew.
class SeededGenerator {
public:
    /// Seeds a PCG32 with seed's value (negative seeds are distinct from positive ones).
    explicit SeededGenerator(int32_t seed) : generator(static_cast<uint64_t>(static_cast<int64_t>(seed))) {}

    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive) { return generator.Range(minInclusive, maxExclusive); }

private:
    Pcg32 generator;
};

} // namespace volley
