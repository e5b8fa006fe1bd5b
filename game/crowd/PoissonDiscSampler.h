#pragma once
// PoissonDiscSampler: evenly spread random points, no two closer than a radius, on a rectangle
// clipped to a disc around its centre. The search grows outwards from the rectangle's centre.
//
// Cost: one run tries k candidates per accepted point, and each test reads at most 5 x 5 cells
// of a background grid, so a run costs about (points x k) tests. The grid holds one int per
// cell of edge radius / sqrt(2): a 60 x 100 field at radius 2 is 43 x 71 cells. A cell holds one
// point at most, so the caps on cells and on k bound a run's memory and time.

#include "game/core/EngineTypes.h"

#include <cstdint>
#include <vector>

class PoissonDiscSampler {
public:
    PoissonDiscSampler() = delete;

    /// At most this many grid cells (and so points) a run; a 60 x 100 field allows a radius
    /// down to about 0.47.
    static constexpr double MAX_GRID_CELLS = 65536.0;
    /// At most this many candidates around one point.
    static constexpr int32_t MAX_SAMPLES_BEFORE_REJECT = 100;

    /// Cells of the grid a run over this region at this radius needs (0 when it makes no
    /// points for a bad radius or size); compare with MAX_GRID_CELLS.
    static double GridCells(float radius, Vec2 sampleRegionSize);

    /// Points of a run, in acceptance order, each within [0, w) x [0, h) for sampleRegionSize
    /// (w, h) and within acceptanceRadius of (w / 2, h / 2); no two closer than `radius`.
    /// Up to numSamplesBeforeReject candidates are tried around each active point.
    ///
    /// Reseeds the engine's shared random source with `seed` first, so every later draw from
    /// it follows from the seed; needs a live Engine.
    ///
    ///   numSamplesBeforeReject <= 0       no points
    ///   acceptanceRadius < radius         no points: the first ring already lies outside
    ///   radius <= 0, or a size <= 0       no points (a zero radius would never stop accepting)
    ///   radius, size NaN or infinite      no points
    ///   over MAX_GRID_CELLS grid cells    throws std::length_error (radius too small for the region)
    ///   numSamplesBeforeReject over MAX_SAMPLES_BEFORE_REJECT   throws std::length_error
    static std::vector<Vec2> GeneratePoints(float radius, Vec2 sampleRegionSize, int32_t numSamplesBeforeReject,
                                            int32_t seed, float acceptanceRadius);

private:
    friend struct PoissonDiscSamplerPeer; // benchmarks and tests reach IsValid through it

    /// Cells of edge cellSize, gw columns along x by gh rows along y; 0 is empty, n holds the
    /// n-th accepted point (1-based). Stored column by column, the order IsValid reads them in.
    struct Grid {
        int width = 0;
        int height = 0;
        std::vector<int32_t> cells;

        int32_t At(int column, int row) const {
            return cells[static_cast<size_t>(column) * static_cast<size_t>(height) + static_cast<size_t>(row)];
        }
        int32_t& At(int column, int row) {
            return cells[static_cast<size_t>(column) * static_cast<size_t>(height) + static_cast<size_t>(row)];
        }
    };

    /// Grid sized for the region, or an empty grid when the arguments allow no points.
    static Grid MakeGrid(Vec2 sampleRegionSize, float cellSize);
    /// Column (x) or row (y) of a coordinate inside the region. Clamped, because x / cellSize
    /// can round up to the cell count for an x just below the region's edge.
    static int CellOf(float coordinate, float cellSize, int cellCount);

    /// Inside the region, within acceptanceRadius of its centre (exactly on it passes), and no
    /// accepted point nearer than `radius` (exactly `radius` away passes).
    static bool IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize, float radius,
                        const std::vector<Vec2>& points, const Grid& grid, float acceptanceRadius);
};
