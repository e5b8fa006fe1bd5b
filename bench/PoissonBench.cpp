// Poisson-disc sampling of a level-sized field: a 60 x 100 rectangle at radius 2, k = 30,
// the disc wide enough to leave the rectangle as the only bound.
//
// BM_PoissonGeneratePoints reports the cost per accepted point of a whole run. BM_PoissonValidityTests
// times k validity tests against the finished set, which is the work a point costs at the
// least; the run should stay within twice that.

#include "game/crowd/PoissonDiscSampler.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/random/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

struct PoissonDiscSamplerPeer {
    using Grid = PoissonDiscSampler::Grid;
    static Grid GridOf(const std::vector<Vec2>& points, Vec2 region, float cellSize) {
        Grid grid = PoissonDiscSampler::MakeGrid(region, cellSize);
        for (size_t i = 0; i < points.size(); ++i)
            grid.At(PoissonDiscSampler::CellOf(points[i].x, cellSize, grid.width),
                    PoissonDiscSampler::CellOf(points[i].y, cellSize, grid.height)) = static_cast<int32_t>(i + 1);
        return grid;
    }
    static bool IsValid(Vec2 candidate, Vec2 region, float cellSize, float radius, const std::vector<Vec2>& points,
                        const Grid& grid, float acceptanceRadius) {
        return PoissonDiscSampler::IsValid(candidate, region, cellSize, radius, points, grid, acceptanceRadius);
    }
};

namespace {

constexpr float RADIUS = 2.0f;
constexpr Vec2 FIELD{60.0f, 100.0f};
constexpr int K = 30;
constexpr float ACCEPTANCE = 1000.0f;

void BM_PoissonGeneratePoints(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    size_t points = 0;
    for (auto _ : state) {
        std::vector<Vec2> result = PoissonDiscSampler::GeneratePoints(RADIUS, FIELD, K, 7, ACCEPTANCE);
        points = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    const double accepted = static_cast<double>(points) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(accepted));
    state.counters["points"] = static_cast<double>(points);
    // Seconds per point, printed with an SI prefix ("3.8u" is 3.8 microseconds).
    state.counters["per_point"] =
        benchmark::Counter(accepted, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoissonGeneratePoints)->Unit(benchmark::kMicrosecond);

// One iteration is one point's worth: K tests of candidates on the ring around an accepted
// point, as the sampler draws them, against the finished set (most are rejected, as in a run).
void BM_PoissonValidityTests(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    const std::vector<Vec2> points = PoissonDiscSampler::GeneratePoints(RADIUS, FIELD, K, 7, ACCEPTANCE);
    const float cellSize = RADIUS / 1.4142135f;
    const PoissonDiscSamplerPeer::Grid grid = PoissonDiscSamplerPeer::GridOf(points, FIELD, cellSize);

    volley::Random random(99);
    std::vector<Vec2> candidates;
    candidates.reserve(points.size() * K);
    for (Vec2 around : points) {
        for (int i = 0; i < K; ++i) {
            const float angle = random.Value() * 3.1415927f * 2.0f;
            const float distance = random.Range(RADIUS, 2.0f * RADIUS);
            candidates.push_back({around.x + std::sin(angle) * distance, around.y + std::cos(angle) * distance});
        }
    }

    size_t next = 0;
    for (auto _ : state) {
        int valid = 0;
        for (int i = 0; i < K; ++i) {
            valid += PoissonDiscSamplerPeer::IsValid(candidates[next + static_cast<size_t>(i)], FIELD, cellSize, RADIUS,
                                                     points, grid, ACCEPTANCE);
        }
        benchmark::DoNotOptimize(valid);
        next += K;
        if (next + K > candidates.size()) next = 0;
    }
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoissonValidityTests)->Unit(benchmark::kMicrosecond);

} // namespace
