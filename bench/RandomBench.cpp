/*
 * Times one Random draw per iteration, of an integer, a float or a circle point, so items per
 * second reads as draws per second.
 */
#include <benchmark/benchmark.h>

#include "engine/random/Random.h"

namespace volley {
namespace {

// Range(0, 1000) exercises Lemire's rejection path rarely, as game code does: bounds are small.
void BM_RandomRangeInt(benchmark::State& state) {
    Random random(12345);
    // Without DoNotOptimize the compiler could drop the unused draw.
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(0, 1000));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomRangeInt);

void BM_RandomRangeFloat(benchmark::State& state) {
    Random random(12345);
    // The float literals pick the float overload; -5 and 5 would time the integer one.
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(-5.0f, 5.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomRangeFloat);

void BM_RandomInsideUnitCircle(benchmark::State& state) {
    // Built before the loop, so seeding stays out of the timing.
    Random random(12345);
    for (auto _ : state) benchmark::DoNotOptimize(random.InsideUnitCircle());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomInsideUnitCircle);

} // namespace
} // namespace volley
