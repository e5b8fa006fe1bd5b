// Reading data files: the cost of a parse should grow with the file, not faster.

#include "engine/input/ScriptedInput.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string InputScript(int64_t events) {
    std::string text = R"({"source": "mouse", "events": [)";
    for (int64_t i = 0; i < events; ++i) {
        text += i ? ",\n" : "\n";
        text += R"({"t": )" + std::to_string(static_cast<double>(i) / 60.0) + R"(, "move": [270.5, 300.25]})";
    }
    return text + "\n]}\n";
}

void BM_ParseInputScript(benchmark::State& state) {
    const std::string text = InputScript(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(volley::ScriptedInput::Parse(text, "script.json").Events().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseInputScript)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
