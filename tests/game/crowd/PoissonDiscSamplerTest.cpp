#include "support/EngineFixture.h"

#include "game/crowd/PoissonDiscSampler.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using testsupport::EngineTest;

// Reaches the validity test and the cell lookup, which the sampler keeps private.
struct PoissonDiscSamplerPeer {
    using Grid = PoissonDiscSampler::Grid;
    static Grid MakeGrid(Vec2 region, float cellSize) { return PoissonDiscSampler::MakeGrid(region, cellSize); }
    static int CellOf(float coordinate, float cellSize, int cellCount) {
        return PoissonDiscSampler::CellOf(coordinate, cellSize, cellCount);
    }
    static bool IsValid(Vec2 candidate, Vec2 region, float cellSize, float radius, const std::vector<Vec2>& points,
                        const Grid& grid, float acceptanceRadius) {
        return PoissonDiscSampler::IsValid(candidate, region, cellSize, radius, points, grid, acceptanceRadius);
    }
};

namespace {

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

class PoissonDiscSamplerTest : public EngineTest {};

TEST_F(PoissonDiscSamplerTest, ArgumentsThatAllowNoPointGiveAnEmptySet) {
    struct Case {
        const char* name;
        float radius;
        Vec2 region;
        int k;
        float acceptance;
    };
    const Case cases[] = {
        {"k = 0", 2.0f, {60, 100}, 0, 40.0f},
        {"negative k", 2.0f, {60, 100}, -3, 40.0f},
        {"acceptance radius below r", 2.0f, {60, 100}, 30, 1.9f},
        {"class defaults: every candidate leaves the 1 x 1 rectangle", 1.0f, {1, 1}, 30, 1.0f},
        // A zero radius accepts every candidate and would never stop.
        {"zero radius", 0.0f, {10, 10}, 30, 5.0f},
        {"negative radius", -1.0f, {10, 10}, 30, 5.0f},
        {"NaN radius", NAN_F, {10, 10}, 30, 5.0f},
        {"zero width", 1.0f, {0, 10}, 30, 5.0f},
        {"negative depth", 1.0f, {10, -10}, 30, 5.0f},
        {"infinite width", 1.0f, {std::numeric_limits<float>::infinity(), 10}, 30, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(PoissonDiscSampler::GeneratePoints(c.radius, c.region, c.k, 7, c.acceptance).empty()) << c.name;
}

TEST_F(PoissonDiscSamplerTest, ARunBeyondItsCapsIsRefusedBeforeAnyWork) {
    // Radius 0.002 on 10 x 8 would need 40 million cells and run for good; k of 2^31 - 1
    // would never retire a point.
    struct Case {
        const char* name;
        float radius;
        Vec2 region;
        int k;
    };
    const Case cases[] = {
        {"radius 0.002", 0.002f, {10, 8}, 30},
        {"radius 0.0005", 0.0005f, {10, 8}, 30},
        {"one cell over the cap", 1.4142135f, {257, 256}, 30},
        {"k of 2^31 - 1", 1.8f, {10, 8}, 2147483647},
        {"k one over the cap", 1.8f, {10, 8}, PoissonDiscSampler::MAX_SAMPLES_BEFORE_REJECT + 1},
    };
    for (const Case& c : cases)
        EXPECT_THROW(PoissonDiscSampler::GeneratePoints(c.radius, c.region, c.k, 7, 1000.0f), std::length_error) << c.name;
    // At the caps a run still happens.
    EXPECT_EQ(PoissonDiscSampler::GridCells(1.4142135f, {256, 256}), PoissonDiscSampler::MAX_GRID_CELLS);
    EXPECT_FALSE(PoissonDiscSampler::GeneratePoints(1.8f, {10, 8}, PoissonDiscSampler::MAX_SAMPLES_BEFORE_REJECT, 7, 5.0f).empty());
}

TEST_F(PoissonDiscSamplerTest, PointsKeepTheirDistanceAndStayInsideRectangleAndDisc) {
    struct Case {
        float radius;
        Vec2 region;
        float acceptance;
        int seed;
    };
    // A disc larger than the rectangle leaves the rectangle as the only bound, and the reverse.
    const Case cases[] = {{2.0f, {60, 100}, 1000.0f, 7}, {2.0f, {60, 100}, 20.0f, -4}, {0.5f, {7, 3}, 2.5f, 0}};
    for (const Case& c : cases) {
        const std::vector<Vec2> points = PoissonDiscSampler::GeneratePoints(c.radius, c.region, 30, c.seed, c.acceptance);
        ASSERT_GT(points.size(), 10u) << "seed " << c.seed;
        const Vec2 centre = c.region * 0.5f;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2 p = points[i];
            EXPECT_TRUE(p.x >= 0 && p.x < c.region.x && p.y >= 0 && p.y < c.region.y) << p << " seed " << c.seed;
            EXPECT_LE(Vec2::Distance(p, centre), c.acceptance) << p << " seed " << c.seed;
            for (size_t j = 0; j < i; ++j)
                ASSERT_GE((p - points[j]).SqrMagnitude(), c.radius * c.radius)
                    << "points " << j << " and " << i << " seed " << c.seed;
        }
        // The search starts at the centre, which is not itself a point: the first one lies on
        // the ring between r and 2r around it.
        const float first = Vec2::Distance(points[0], centre);
        EXPECT_GE(first, c.radius * 0.9999f);
        EXPECT_LE(first, c.radius * 2.0001f);
    }
}

TEST_F(PoissonDiscSamplerTest, TheFieldIsCoveredWithoutHoles) {
    // A sampler that retired points too early, or drew every candidate the same way, would
    // leave empty patches; a finished set leaves no disc of radius 2r empty inside the field.
    const float r = 2.0f;
    const std::vector<Vec2> points = PoissonDiscSampler::GeneratePoints(r, {60, 100}, 30, 3, 1000.0f);
    for (float x = 2 * r; x <= 60 - 2 * r; x += 1.0f) {
        for (float y = 2 * r; y <= 100 - 2 * r; y += 1.0f) {
            float nearest = std::numeric_limits<float>::max();
            for (Vec2 p : points) nearest = std::min(nearest, Vec2::Distance(p, {x, y}));
            ASSERT_LT(nearest, 2 * r) << "hole around (" << x << ", " << y << ")";
        }
    }
}

TEST_F(PoissonDiscSamplerTest, ASeedReplaysTheSamePointsAndTheDrawsAfterThem) {
    volley::Random& random = engine->GetRandom();
    const std::vector<Vec2> first = PoissonDiscSampler::GeneratePoints(2.0f, {60, 100}, 30, 11, 40.0f);
    const float drawAfterFirst = random.Value();
    // Draws before a run must not leak into it: the run reseeds the shared source.
    for (int i = 0; i < 17; ++i) random.Value();
    const std::vector<Vec2> second = PoissonDiscSampler::GeneratePoints(2.0f, {60, 100}, 30, 11, 40.0f);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(Vec2::ExactlyEquals(first[i], second[i])) << "point " << i;
    EXPECT_EQ(random.Value(), drawAfterFirst);

    const std::vector<Vec2> other = PoissonDiscSampler::GeneratePoints(2.0f, {60, 100}, 30, 12, 40.0f);
    EXPECT_FALSE(other.size() == first.size() && Vec2::ExactlyEquals(other[0], first[0])) << "another seed, other points";
}

TEST_F(PoissonDiscSamplerTest, ValidityTestBoundaries) {
    // r = sqrt(2) makes the cells exactly 1 wide, so cell positions can be read off the numbers.
    const float r = 1.4142135f;
    const float cellSize = r / 1.4142135f;
    ASSERT_EQ(cellSize, 1.0f);
    const Vec2 region{10, 10};
    const PoissonDiscSamplerPeer::Grid emptyGrid = PoissonDiscSamplerPeer::MakeGrid(region, cellSize);
    ASSERT_EQ(emptyGrid.width, 10);

    struct Case {
        const char* name;
        Vec2 existing; // (-1, -1): none
        Vec2 candidate;
        float acceptance;
        bool bValid;
    };
    const Case cases[] = {
        {"left edge belongs to the region", {-1, -1}, {0, 5}, 100, true},
        {"right edge does not", {-1, -1}, {10, 5}, 100, false},
        {"top edge does not", {-1, -1}, {5, 10}, 100, false},
        {"below zero", {-1, -1}, {-0.001f, 5}, 100, false},
        {"exactly on the acceptance circle passes", {-1, -1}, {8, 5}, 3, true},
        {"just outside it fails", {-1, -1}, {8.01f, 5}, 3, false},
        {"exactly r from a point is allowed", {5, 5}, {5 + r, 5}, 100, true},
        {"just under r is not", {5, 5}, {5 + r * 0.999f, 5}, 100, false},
        // Two cells apart along x and still within r: a neighbourhood of one cell would miss it.
        {"a near point two cells away is seen", {0.9f, 5.5f}, {2.2f, 5.5f}, 100, false},
        {"near the grid's corner the neighbourhood is clipped", {0.2f, 0.2f}, {1.0f, 0.9f}, 100, false},
        {"a point far away does not matter", {1, 1}, {8, 8}, 100, true},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> points;
        PoissonDiscSamplerPeer::Grid grid = emptyGrid;
        if (c.existing.x >= 0) {
            points.push_back(c.existing);
            grid.At(static_cast<int>(c.existing.x), static_cast<int>(c.existing.y)) = 1;
        }
        EXPECT_EQ(PoissonDiscSamplerPeer::IsValid(c.candidate, region, cellSize, r, points, grid, c.acceptance), c.bValid)
            << c.name;
    }
}

TEST_F(PoissonDiscSamplerTest, APointJustInsideTheFarEdgeFallsInTheLastCell) {
    // 3 / (0.3 / sqrt 2) is 14.14...; search a few widths for one where the division of the
    // largest x below the edge rounds up to the cell count, which would index past the grid.
    bool bFoundRoundingCase = false;
    for (int n = 1; n < 400; ++n) {
        const float cellSize = 0.3f / 1.4142135f;
        const float width = static_cast<float>(n) * cellSize;
        const int cells = static_cast<int>(std::ceil(width / cellSize));
        const float below = std::nextafter(width, 0.0f);
        if (static_cast<int>(below / cellSize) < cells) continue;
        bFoundRoundingCase = true;
        EXPECT_EQ(PoissonDiscSamplerPeer::CellOf(below, cellSize, cells), cells - 1) << "width " << width;
    }
    EXPECT_TRUE(bFoundRoundingCase) << "no width in the search rounds up; pick other numbers";
}

} // namespace
