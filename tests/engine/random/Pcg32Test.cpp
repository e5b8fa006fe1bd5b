/*
 * Holds the 32-bit generator to fixed output for known seeds, then checks the bounded and ranged
 * draws built on it. Those must stay below their exclusive end, favour no value, and leave the
 * sequence alone when there is nothing to choose from.
 */
#include "engine/random/Pcg32.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace volley {
namespace {

TEST(Pcg32Test, MatchesThePublishedReferenceOutput) {
    // pcg32-demo from the PCG reference implementation, seeded with (42, 54).
    Pcg32 generator(42, 54);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(generator.NextU32(), value);
}

TEST(Pcg32Test, DefaultStreamSequenceIsPinned) {
    Pcg32 generator(1);
    const uint32_t expected[] = {0xf063dc4b, 0xb1241f91, 0xf842f2c2, 0xa65b6d95, 0x4e014d81, 0xc31bf73f};
    for (uint32_t value : expected) EXPECT_EQ(generator.NextU32(), value);
}

TEST(Pcg32Test, BoundedStaysBelowTheBoundWithoutModuloBias) {
    Pcg32 generator(7);
    int seen[7] = {};
    for (int i = 0; i < 7000; ++i) {
        uint32_t value = generator.Bounded(7);
        ASSERT_LT(value, 7u);
        ++seen[value];
    }
    // An even spread gives about 1000 hits for each of the 7 values, so 800 leaves room for
    // chance.
    for (int count : seen) EXPECT_GT(count, 800);

    for (int i = 0; i < 100; ++i) ASSERT_EQ(generator.Bounded(1), 0u);
    for (int i = 0; i < 100; ++i) ASSERT_LT(generator.Bounded(0xFFFFFFFFu), 0xFFFFFFFFu);

    // With bound = 3 * 2^30, taking NextU32() % bound would land below 2^30 half the time.
    int low = 0;
    // Raw values from 3 * 2^30 up would wrap onto the lowest 2^30 results and double their share,
    // where a fair draw gives them one third.
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) low += generator.Bounded(3u << 30) < (1u << 30) ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3, 0.02);
}

TEST(Pcg32Test, EmptyBoundsReturnWithoutDrawing) {
    Pcg32 generator(3);
    // A twin with the same seed shows whether a draw was used up: the next outputs match only if
    // the calls between took none.
    Pcg32 untouched(3);
    EXPECT_EQ(generator.Bounded(0), 0u);
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(5, -2), 5);
    EXPECT_EQ(generator.NextU32(), untouched.NextU32());
}

TEST(Pcg32Test, RangeCoversTheWholeIntSpanWithoutOverflow) {
    Pcg32 generator(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span here is 2^32 - 1, which does not fit in a signed int.
        int value = generator.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(generator.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

} // namespace
} // namespace volley
