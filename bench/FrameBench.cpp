// One frame of a busy level, played by the autoplayer: its time and its heap allocations.
// Frames that made no new object (no arrow, enemy or particle from a template) are counted
// apart: everything they allocate is the frame's own cost, not the price of spawning.

#include "AllocationCounter.h"
#include "GameConfig.h"

#include "../app/Autoplayer.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"
#include "engine/scene/Object.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FIRST_LEVEL = 2;
// Game seconds played before measuring: the crowd has met the first enemies by then.
constexpr int WARM_UP_FRAMES = 12 * 60;

/// Objects made so far (each one takes the next instance id; the probe takes one itself).
uint64_t ObjectsMade() {
    const volley::Object probe;
    return probe.InstanceId();
}

void BM_BusyLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "volley-frame-bench";
    volley::Log::SetStderr(false);
    {
        volley::TypeRegistry registry;
        volley::Engine engine(FreshGameConfig(registry, dataDir));
        engine.LoadScene(FIRST_LEVEL + level - 1);
        Autoplayer autoplayer;
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
        }
        uint64_t allocations = 0, bytes = 0, quietAllocations = 0, quietFrames = 0, objects = 0;
        uint64_t lastObjects = ObjectsMade();
        for (auto _ : state) {
            const uint64_t allocationsBefore = bench::AllocationCount();
            const uint64_t bytesBefore = bench::AllocatedBytes();
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
            const uint64_t frameAllocations = bench::AllocationCount() - allocationsBefore;
            allocations += frameAllocations;
            bytes += bench::AllocatedBytes() - bytesBefore;
            const uint64_t nowObjects = ObjectsMade();
            const uint64_t made = nowObjects - lastObjects - 1;
            lastObjects = nowObjects;
            objects += made;
            if (made == 0) {
                ++quietFrames;
                quietAllocations += frameAllocations;
            }
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
        state.counters["objects_per_frame"] = static_cast<double>(objects) / frames;
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        state.counters["allocs_per_quiet_frame"] =
            quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    }
    volley::Log::SetStderr(true);
    std::filesystem::remove_all(dataDir);
}
// Twenty game seconds each, well before any of these levels ends.
BENCHMARK(BM_BusyLevelFrame)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
