#pragma once

#include <cstdint>

namespace volley {

/// PCG32 (XSH-RR variant, O'Neill 2014): a 64-bit linear congruential state with a permuted
/// 32-bit output. Integer-only, so a seed gives the same bits on every platform and compiler;
/// saved replays and seeded levels depend on that, so the constants and the output function
/// must never change.
class Pcg32 {
public:
    /// The LCG multiplier from the PCG reference implementation (Knuth's MMIX constant).
    static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
    /// The stream the reference implementation uses when none is given.
    static constexpr uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;

    /// Seeds exactly as the reference pcg32_srandom_r(seed, stream) does.
    explicit Pcg32(uint64_t seed, uint64_t stream = DEFAULT_STREAM) : increment((stream << 1) | 1u) {
        NextU32();
        state += seed;
        NextU32();
    }

    /// The next 32 uniformly distributed bits.
    uint32_t NextU32() {
        uint64_t old = state;
        state = old * MULTIPLIER + increment;
        uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rotation = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    /// Uniform in [0, bound) with no modulo bias (Lemire's multiply-shift with rejection).
    /// Bound 0 returns 0 without drawing.
    uint32_t Bounded(uint32_t bound) {
        if (bound == 0) return 0;
        uint64_t product = static_cast<uint64_t>(NextU32()) * bound;
        uint32_t low = static_cast<uint32_t>(product);
        if (low < bound) {
            // 2^32 mod bound: the draws that would make some results one more likely than others.
            uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                product = static_cast<uint64_t>(NextU32()) * bound;
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<uint32_t>(product >> 32u);
    }

    /// Uniform in [minInclusive, maxExclusive); minInclusive without drawing when the range is empty.
    /// The full int range works: the span is taken in 64 bits.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
        return static_cast<int>(minInclusive + static_cast<int64_t>(Bounded(static_cast<uint32_t>(span))));
    }

private:
    uint64_t state = 0;
    uint64_t increment;
};

} // namespace volley
