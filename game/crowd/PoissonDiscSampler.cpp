#include "game/crowd/PoissonDiscSampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr float SQRT_2 = 1.4142135f;
constexpr float TWO_PI = 3.1415927f * 2.0f;
bool Finite(float value) { return std::isfinite(value); }

bool MakesNoPoints(float radius, Vec2 size) {
    // With radius 0 every candidate is valid and the active list never empties; a region with
    // no area has no grid. Neither can hold a point.
    return !(radius > 0.0f) || !Finite(radius) || !(size.x > 0.0f) || !(size.y > 0.0f) || !Finite(size.x) ||
           !Finite(size.y);
}

} // namespace

double PoissonDiscSampler::GridCells(float radius, Vec2 sampleRegionSize) {
    if (MakesNoPoints(radius, sampleRegionSize)) return 0.0;
    const float cellSize = radius / SQRT_2;
    return std::ceil(static_cast<double>(sampleRegionSize.x / cellSize)) *
           std::ceil(static_cast<double>(sampleRegionSize.y / cellSize));
}

PoissonDiscSampler::Grid PoissonDiscSampler::MakeGrid(Vec2 sampleRegionSize, float cellSize) {
    const double width = std::ceil(static_cast<double>(sampleRegionSize.x / cellSize));
    const double height = std::ceil(static_cast<double>(sampleRegionSize.y / cellSize));
    if (width * height > MAX_GRID_CELLS)
        throw std::length_error("PoissonDiscSampler: a region this large needs a larger radius");
    Grid grid;
    grid.width = static_cast<int>(width);
    grid.height = static_cast<int>(height);
    grid.cells.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height), 0);
    return grid;
}

int PoissonDiscSampler::CellOf(float coordinate, float cellSize, int cellCount) {
    // Float division can round a coordinate just inside the far edge up to cellCount, so the index
    // is held to the last cell.
    return std::min(static_cast<int>(coordinate / cellSize), cellCount - 1);
}

std::vector<Vec2> PoissonDiscSampler::GeneratePoints(float radius, Vec2 sampleRegionSize,
                                                     int32_t numSamplesBeforeReject, int32_t seed,
                                                     float acceptanceRadius) {
    volley::Random& random = Engine::Current().GetRandom();
    random.SetSeed(static_cast<uint64_t>(static_cast<int64_t>(seed)));

    std::vector<Vec2> points;
    if (numSamplesBeforeReject > MAX_SAMPLES_BEFORE_REJECT)
        throw std::length_error("PoissonDiscSampler: more than " + std::to_string(MAX_SAMPLES_BEFORE_REJECT) +
                                " candidates a point");
    if (MakesNoPoints(radius, sampleRegionSize)) return points;

    const float cellSize = radius / SQRT_2;
    Grid grid = MakeGrid(sampleRegionSize, cellSize);
    const Vec2 centre{sampleRegionSize.x * 0.5f, sampleRegionSize.y * 0.5f};

    // The centre only seeds the search; it is never a result point.
    std::vector<Vec2> active{centre};
    while (!active.empty()) {
        const int index = random.Range(0, static_cast<int>(active.size()));
        const Vec2 around = active[static_cast<size_t>(index)];
        bool bAccepted = false;
        for (int attempt = 0; attempt < numSamplesBeforeReject; ++attempt) {
            const float angle = random.Value() * TWO_PI;
            const float distance = random.Range(radius, 2.0f * radius);
            const Vec2 candidate{around.x + std::sin(angle) * distance, around.y + std::cos(angle) * distance};
            if (IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid, acceptanceRadius)) {
                points.push_back(candidate);
                active.push_back(candidate);
                grid.At(CellOf(candidate.x, cellSize, grid.width), CellOf(candidate.y, cellSize, grid.height)) =
                    static_cast<int32_t>(points.size());
                bAccepted = true;
                break;
            }
        }
        // erase, not swap-with-last: the order of the active list decides later draws.
        if (!bAccepted) active.erase(active.begin() + index);
    }
    return points;
}

bool PoissonDiscSampler::IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize, float radius,
                                 const std::vector<Vec2>& points, const Grid& grid, float acceptanceRadius) {
    // Written as a negated range test so that NaN coordinates are rejected too. It must precede
    // CellOf, which bounds the index only from above.
    if (!(candidate.x >= 0.0f && candidate.x < sampleRegionSize.x && candidate.y >= 0.0f &&
          candidate.y < sampleRegionSize.y))
        return false;
    const Vec2 centre{sampleRegionSize.x * 0.5f, sampleRegionSize.y * 0.5f};
    // If acceptanceRadius is below radius, candidates drawn around the centre all fail here and no
    // points result.
    if ((candidate - centre).Length() > acceptanceRadius) return false;

    const int cellX = CellOf(candidate.x, cellSize, grid.width);
    const int cellY = CellOf(candidate.y, cellSize, grid.height);
    // Two cells each way are enough: a point three columns off is more than two cell widths away,
    // about 1.41 times the radius.
    const int firstColumn = std::max(0, cellX - 2);
    const int lastColumn = std::min(cellX + 2, grid.width - 1);
    const int firstRow = std::max(0, cellY - 2);
    const int lastRow = std::min(cellY + 2, grid.height - 1);
    const float radiusSquared = radius * radius;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            const int32_t pointIndex = grid.At(column, row) - 1;
            if (pointIndex < 0) continue;
            // Comparing squares saves a root; a point at exactly the radius is accepted.
            if ((candidate - points[static_cast<size_t>(pointIndex)]).SqrMagnitude() < radiusSquared) return false;
        }
    }
    return true;
}
