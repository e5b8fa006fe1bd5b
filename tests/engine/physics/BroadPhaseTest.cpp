/*
 * Compares a cell-based search for overlapping boxes with a plain check of every pair. Build takes
 * the boxes and a cell size, and ForEachPair then hands each pair to a callback as indices into
 * that same list, lower index first. The sparse, crowded, oversized and far-off layouts probe
 * different ways such a search can miss a pair or report it twice.
 */
#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

using volley::Aabb;
using volley::BroadPhase;
using volley::Vec3;

namespace {

// Tests j > i only, which gives each pair once and in the order the broad phase must report.
std::set<std::pair<int, int>> BruteForcePairs(const std::vector<Aabb>& boxes) {
    std::set<std::pair<int, int>> pairs;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].Overlaps(boxes[j])) pairs.emplace(static_cast<int>(i), static_cast<int>(j));
    return pairs;
}

TEST(BroadPhaseTest, ReportsExactlyTheOverlappingPairsOnceEach) {
    struct Case {
        const char* what;
        int count;
        float spread;  // boxes lie in [-spread, spread] on x and z
        float maxSize;
        float cellSize;
    };
    const Case cases[] = {
        {"sparse field", 400, 60.0f, 1.5f, 2.0f},
        {"dense cluster", 200, 3.0f, 1.0f, 2.0f},
        {"boxes larger than cells, some oversized", 150, 20.0f, 12.0f, 1.0f},
        {"far from the origin", 100, 1.0e7f, 3.0e6f, 2.0f},
    };
    // One fixed seed feeds the cases in turn, so adding or moving a case changes the boxes of
    // those after it.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        std::uniform_real_distribution<float> position(-c.spread, c.spread);
        std::uniform_real_distribution<float> size(0.0f, c.maxSize);
        std::vector<Aabb> boxes;
        for (int i = 0; i < c.count; ++i) {
            // Heights are squeezed to a tenth, so boxes that meet on x and z often meet on y too.
            const Vec3 min{position(random), position(random) * 0.1f, position(random)};
            boxes.push_back(Aabb{min, min + Vec3{size(random), size(random), size(random)}});
        }
        // Edge-touching boxes count as overlapping, also across a column border.
        boxes.push_back(Aabb{{-1, 0, -1}, {0, 1, 0}});
        boxes.push_back(Aabb{{0, 0, 0}, {1, 1, 1}});

        BroadPhase broadPhase;
        broadPhase.Build(boxes, c.cellSize);
        std::vector<std::pair<int, int>> reported;
        broadPhase.ForEachPair([&](int i, int j) { reported.emplace_back(i, j); });
        // The set drops duplicates, so a size difference means a repeated pair; comparing the sets
        // finds missing and extra ones.
        const std::set<std::pair<int, int>> unique(reported.begin(), reported.end());
        EXPECT_EQ(unique.size(), reported.size()) << c.what << ": a pair came out twice";
        EXPECT_EQ(unique, BruteForcePairs(boxes)) << c.what;
        for (const auto& [i, j] : reported) EXPECT_LT(i, j) << c.what;
    }
}

TEST(BroadPhaseTest, BoxesThatAreNotFiniteAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Only 0 and 3 overlap as finite boxes; index 3 in the result shows that skipped boxes do not
    // renumber the rest.
    const std::vector<Aabb> boxes = {
        {{0, 0, 0}, {1, 1, 1}},
        {{nan, 0, 0}, {1, 1, 1}},
        {{-inf, -inf, -inf}, {inf, inf, inf}},
        {{0.5f, 0.5f, 0.5f}, {2, 2, 2}},
    };
    BroadPhase broadPhase;
    broadPhase.Build(boxes);
    std::vector<std::pair<int, int>> reported;
    broadPhase.ForEachPair([&](int i, int j) { reported.emplace_back(i, j); });
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, 3}}));
}

} // namespace
