/*
 * Checks that an integer generator built from a signed seed repeats its sequence, stays below the
 * exclusive upper end, and returns the lower end when the range is empty or reversed.
 */
#include "engine/random/SeededGenerator.h"

#include <gtest/gtest.h>

namespace volley {
namespace {

TEST(SeededGeneratorTest, SequenceIsPinnedAndRepeatsForTheSameSeed) {
    SeededGenerator generator(-7);
    const int expected[] = {954, 430, 281, 703, 186, 150};
    for (int value : expected) EXPECT_EQ(generator.Next(0, 1000), value);

    SeededGenerator a(12345);
    SeededGenerator b(12345);
    // Seeds 7 and -7 must lead to different sequences, so the sign may not be dropped when the
    // seed is taken in.
    SeededGenerator positive(7);
    SeededGenerator negative(-7);
    bool signMatters = false;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Next(-50, 50), b.Next(-50, 50));
        signMatters |= positive.Next(0, 1000000) != negative.Next(0, 1000000);
    }
    EXPECT_TRUE(signMatters);
}

TEST(SeededGeneratorTest, NextStaysInRange) {
    SeededGenerator generator(1);
    for (int i = 0; i < 2000; ++i) {
        int value = generator.Next(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
    }
    EXPECT_EQ(generator.Next(9, 9), 9);
    EXPECT_EQ(generator.Next(9, 2), 9);
}

} // namespace
} // namespace volley
