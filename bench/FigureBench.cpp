// Building one posed figure, as the world renderer does for every character every frame.
// Goal: about a microsecond per character (0.3 per arrow) and no heap allocation once the part
// list has grown (allocs_per_build 0), so fifty archers stay small next to drawing them.

#include "AllocationCounter.h"

#include "engine/render/Figure.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FigureBuild(benchmark::State& state) {
    volley::FigureInput input;
    input.kind = static_cast<volley::FigureKind>(state.range(0));
    input.pose = volley::FigurePose::FP_Run;
    input.body = volley::Color{0.2f, 0.4f, 0.9f, 1.0f};
    std::vector<volley::FigurePart> parts;
    volley::Figure::Build(input, parts);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        input.phase += 0.013f;
        volley::Figure::Build(input, parts);
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["allocs_per_build"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FigureBuild)->ArgName("kind")->DenseRange(1, 5);

} // namespace
