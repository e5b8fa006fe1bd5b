// Tween updates: the per-frame cost of live tweens. Goal: under 50 ns per tween per frame
// with 10,000 live tweens (the per_tween counter).

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Report(benchmark::State& state, int64_t tweens) {
    state.SetItemsProcessed(state.iterations() * tweens);
    // Seconds per tween per frame, printed with an SI prefix ("48n" is 48 ns).
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations() * tweens),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(tweens);
}

// Endless yoyo loops keep every tween alive; half scale nodes, half turn them.
void BM_TweenUpdate(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        volley::SceneNode& node = engine.CreateNode("n");
        if (i % 2 == 0) volley::Tween::Scale(&node, {2, 2, 2}, 1.0f + 0.001f * static_cast<float>(i)).SetLoops(-1, volley::LoopType::LT_Yoyo);
        else volley::Tween::LocalRotate(&node, {0, 90, 0}, 1.5f).SetLoops(-1, volley::LoopType::LT_Yoyo);
    }
    volley::TweenSystem& tweens = engine.Tweens();
    tweens.Update(FRAME, FRAME); // first update takes the start values
    for (auto _ : state) tweens.Update(FRAME, FRAME);
    benchmark::DoNotOptimize(engine.ActiveScene());
    Report(state, count);
}
BENCHMARK(BM_TweenUpdate)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

// Float tweens with an update callback, as UI fills use them.
void BM_FloatTweenWithCallback(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    const int64_t count = state.range(0);
    std::vector<float> values(static_cast<size_t>(count));
    float sum = 0.0f;
    for (float& value : values)
        volley::Tween::Float([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 2.0f)
            .SetLoops(-1, volley::LoopType::LT_Yoyo)
            .OnUpdate([&sum, &value] { sum += value; });
    volley::TweenSystem& tweens = engine.Tweens();
    tweens.Update(FRAME, FRAME);
    for (auto _ : state) tweens.Update(FRAME, FRAME);
    benchmark::DoNotOptimize(sum);
    Report(state, count);
}
BENCHMARK(BM_FloatTweenWithCallback)->Arg(10000);

// Sequences of an interval and two joined steps, as the pickups and UI elements build them.
void BM_SequenceUpdate(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        volley::SceneNode& node = engine.CreateNode("n");
        volley::Sequence sequence = volley::Sequence::Create();
        sequence.AppendInterval(0.5f)
            .Append(volley::Tween::LocalRotate(&node, {0, 0, 10}, 0.5f))
            .Join(volley::Tween::Scale(&node, {1.2f, 1.2f, 1.2f}, 0.5f));
        sequence.SetLoops(-1);
    }
    volley::TweenSystem& tweens = engine.Tweens();
    tweens.Update(FRAME, FRAME);
    for (auto _ : state) tweens.Update(FRAME, FRAME);
    benchmark::DoNotOptimize(engine.ActiveScene());
    Report(state, count); // per sequence, each driving two steps
}
BENCHMARK(BM_SequenceUpdate)->Arg(10000);

} // namespace
