// Frame loop, signals, routines and template cloning: the engine costs every level pays.

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/signal/Signal.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// A component with next to no work of its own, so the timings below show mostly the engine's cost
// of calling it. The angle is running state and is left out of Describe, so it is not among the
// fields offered to data files.
class Spinner : public volley::Component {
public:
    void Describe(volley::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("target", target);
    }
    float speed = 1.0f;
    float angle = 0.0f;
    volley::Ref<volley::SceneNode> target;

protected:
    void OnUpdate() override { angle += speed * volley::Time::DeltaTime(); }
};

void BM_FrameWithComponents(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    for (int64_t i = 0; i < state.range(0); ++i) engine.CreateNode("n").AddComponent<Spinner>();
    // One frame runs untimed, keeping any first-frame work out of the measurement.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    // An item is one component updated for one frame, so the rate can be compared across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
// Runs with 64, 256, 1024 and 4096 components and fits a growth curve to the times.
BENCHMARK(BM_FrameWithComponents)->RangeMultiplier(4)->Range(64, 4096)->Complexity();

struct Sink {
    int total = 0;
    void Add(int v) { total += v; }
};

void BM_SignalRaise(benchmark::State& state) {
    volley::Signal<int> signal;
    // Sized once and not grown afterwards: the signal is given the address of each element, which
    // a reallocation would leave dangling.
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (Sink& sink : sinks) signal.Add(&sink, &Sink::Add);
    for (auto _ : state) signal.Raise(1);
    // Uses a result of the calls, so the compiler can't treat the additions as dead work.
    benchmark::DoNotOptimize(sinks.front().total);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalRaise)->Arg(1)->Arg(16)->Arg(256);

void BM_RoutineWaits(benchmark::State& state) {
    volley::TypeRegistry registry;
    volley::Engine engine(volley::EngineConfig{{}, {}, 1, &registry});
    Spinner& owner = engine.CreateNode("owner").AddComponent<Spinner>();
    // Each routine loops for ever, so the number waiting stays the same in every timed frame. The
    // lambda must stay without captures: its closure is a temporary that is gone after this
    // statement, while the coroutine lives on and would reach captures through it.
    for (int64_t i = 0; i < state.range(0); ++i)
        owner.StartRoutine([]() -> volley::Routine {
            while (true) co_await volley::NextFrame{};
        }());
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineWaits)->Arg(64)->Arg(1024);

void BM_InstantiateTemplate(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "volley-bench-assets";
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the engine is built.
    std::ofstream(dir / "build.json") << R"({"scenes": []})";
    // Three nodes and two components, with the root's target naming its child "Tip", so the
    // template includes a reference between its own nodes.
    std::ofstream(dir / "templates" / "arrow.json")
        << R"({"name": "Arrow", "components": [{"type": "Spinner", "target": "Tip"}],
              "children": [{"name": "Tip", "components": [{"type": "Spinner"}]}, {"name": "Shaft"}]})";
    volley::TypeRegistry registry;
    // The name must match the "type" text in the JSON above and be registered before the template
    // is loaded.
    registry.RegisterComponent<Spinner>("Spinner");
    volley::Engine engine(volley::EngineConfig{dir, {}, 1, &registry});
    volley::Template& arrow = engine.Assets().LoadTemplate("arrow");
    for (auto _ : state) {
        volley::SceneNode& made = engine.Instantiate(arrow, volley::Vec3{}, volley::Quat::Identity());
        // Destroying the copy and running a frame are part of the timed loop, so the figure covers
        // an arrow's whole life and copies don't pile up from one iteration to the next.
        engine.Destroy(made);
        engine.Frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateTemplate);

} // namespace
