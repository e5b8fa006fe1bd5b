/*
 * Tests the seeded random source through its integer ranges, float ranges, unit values and points
 * in a disc. Integer ranges leave out their upper end while float ranges include both, so the two
 * are checked by different rules. Each Random carries its own sequence, and the tests compare
 * instances with equal seeds, or use seeds picked for their first draw, to reach exact results.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace volley {
namespace {

// Seeds whose first draw has all 24 float bits set, or none: the two ends of every float range.
constexpr uint64_t SEED_FIRST_DRAW_ONE = 7263974;
constexpr uint64_t SEED_FIRST_DRAW_ZERO = 15621964;

// Floats are compared exactly, so a change in how raw bits become a float, or in how many draws a
// call takes, shows up here.
TEST(RandomTest, SequencesArePinnedForASeed) {
    Random ints(2024);
    const int expectedInts[] = {75, 41, 49, 24, 51, 32};
    for (int value : expectedInts) EXPECT_EQ(ints.Range(0, 100), value);

    Random floats(2024);
    const float expectedFloats[] = {0.519639015f, -0.163302839f, -0.017223537f, -0.502318144f};
    for (float value : expectedFloats) EXPECT_EQ(floats.Range(-1.0f, 1.0f), value);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(99);
    Random b(99);
    Random other(100);
    // Without a seed the sequence must equal that of seed 1.
    Random defaulted;
    Random one(1);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int value = a.Range(0, 1000000);
        ASSERT_EQ(value, b.Range(0, 1000000));
        // Two seeds may agree on a single draw by chance, so one difference in the 100 draws is
        // enough.
        differs |= value != other.Range(0, 1000000);
        ASSERT_EQ(defaulted.Range(0, 1000000), one.Range(0, 1000000));
    }
    EXPECT_TRUE(differs);

    // By now a has made 100 draws, so matching a fresh instance shows that SetSeed restarts the
    // sequence in full.
    a.SetSeed(5);
    Random fresh(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Value(), fresh.Value());
}

TEST(RandomTest, IntRangeNeverReachesTheExclusiveEnd) {
    Random random(3);
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        int value = random.Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++seen[value];
    }
    for (int count : seen) EXPECT_GT(count, 800);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random.Range(-5, -4), -5);

    struct Case { int min, max; };
    // With no value to pick, including when max lies below min, the result is min.
    const Case empty[] = {{4, 4}, {4, 1}, {-1, -3}};
    for (Case c : empty) EXPECT_EQ(random.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    struct Case { float min, max; };
    // Near -1e6 neighbouring floats are 0.0625 apart, so that range of width 1 holds just 17
    // values and rounding could easily step outside it. The pair {3, -2} is given in reverse and
    // must still land between its ends.
    const Case cases[] = {{-2, 3}, {0.25f, 0.26f}, {-1e6f, -1e6f + 1}, {3, -2}, {1, 1}};
    Random random(8);
    for (Case c : cases) {
        float lo = std::min(c.min, c.max);
        float hi = std::max(c.min, c.max);
        for (int i = 0; i < 20000; ++i) {
            float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo) << c.min << ".." << c.max;
            ASSERT_LE(value, hi) << c.min << ".." << c.max;
        }
    }
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeReachesBothEndsExactly) {
    // Ranges chosen so that float arithmetic, min + (max - min) * 1, misses max by an ulp.
    struct Case { float min, max; };
    const Case cases[] = {{-0.3f, 0.9f}, {1.7f, 7.1f}, {-2, 3}, {0, 1}};
    for (Case c : cases) {
        // The seeds guarantee only their first draw, so each case needs a new generator for each
        // end.
        Random top(SEED_FIRST_DRAW_ONE);
        EXPECT_EQ(top.Range(c.min, c.max), c.max) << c.min << ".." << c.max;
        Random bottom(SEED_FIRST_DRAW_ZERO);
        EXPECT_EQ(bottom.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
    }
    EXPECT_EQ(Random(SEED_FIRST_DRAW_ONE).Value(), 1.0f);
    EXPECT_EQ(Random(SEED_FIRST_DRAW_ZERO).Value(), 0.0f);
}

TEST(RandomTest, InsideUnitCircleFillsTheWholeDisc) {
    Random random(21);
    int quadrants[4] = {};
    // The area within radius r is r * r of the disc, giving 1 - 0.81 = 0.19 for the ring and 0.09
    // for the centre. Picking the radius evenly would give about 0.10 and 0.30 instead, crowding
    // the middle.
    int nearEdge = 0;
    int nearCenter = 0;
    for (int i = 0; i < 10000; ++i) {
        Vec2 p = random.InsideUnitCircle();
        ASSERT_LE(p.Length(), 1.0f) << p;
        // Negative x adds 1 and negative y adds 2, so (-0.5, -0.5) counts in slot 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
        nearEdge += p.Length() > 0.9f ? 1 : 0;
        nearCenter += p.Length() < 0.3f ? 1 : 0;
    }
    for (int count : quadrants) EXPECT_GT(count, 2300);
    // Uniform over the area: the outer ring (r > 0.9) holds 19% of the points, the inner disc
    // (r < 0.3) 9%.
    EXPECT_NEAR(nearEdge / 10000.0, 0.19, 0.02);
    EXPECT_NEAR(nearCenter / 10000.0, 0.09, 0.02);
}

} // namespace
} // namespace volley
