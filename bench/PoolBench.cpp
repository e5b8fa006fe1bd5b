// The busiest stretch of the busiest level, with and without the scene's pool: wall time and
// heap allocations per frame, on average and in the volley frames (where ten arrows or more
// leave at once; the crowd of forty shoots together). Level 2 as the autoplayer plays it is the
// same frame for frame either way, so both runs measure the same frames: the four seconds
// before the level's end with the most projectiles in flight.
//
// Allocations are counted by the benchmark binary's own operator new (AllocationCounter.h).

#include "AllocationCounter.h"
#include "GameConfig.h"

#include "../app/Autoplayer.h"

#include "game/core/EventManager.h"
#include "game/enemies/Projectile.h"
#include "game/toolkit/ScenePool.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int BUSIEST_LEVEL_SCENE = 3; // build index of level 2
constexpr int WINDOW_FRAMES = 240;

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / "volley-pool-bench";
}

struct Window {
    int start = 0;              // frames after the level's load
    double projectiles = 0;     // mean in flight over the window
    size_t peak = 0;            // most in flight in one frame of the level
    std::vector<bool> bVolley;  // per window frame: ten projectiles or more more than before
};

// Plays the level once to its end, counting projectiles every frame, for the window with the
// largest sum.
const Window& BusiestWindow() {
    static const Window window = [] {
        volley::TypeRegistry registry;
        volley::Engine engine(FreshGameConfig(registry, DataDir()));
        bool bEnded = false;
        const auto onWin = EventManager::OnWin.Add([&] { bEnded = true; });
        const auto onLose = EventManager::OnLose.Add([&] { bEnded = true; });
        engine.LoadScene(BUSIEST_LEVEL_SCENE);
        Autoplayer autoplayer;
        std::vector<size_t> counts;
        for (int frame = 0; frame < 600 * 60 && !bEnded; ++frame) {
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
            counts.push_back(engine.FindAll<Projectile>().size());
        }
        EventManager::OnWin.Remove(onWin);
        EventManager::OnLose.Remove(onLose);
        Window best;
        size_t sum = 0, bestSum = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            sum += counts[i];
            if (i >= WINDOW_FRAMES) sum -= counts[i - WINDOW_FRAMES];
            best.peak = std::max(best.peak, counts[i]);
            if (i + 1 >= WINDOW_FRAMES && sum > bestSum) {
                bestSum = sum;
                best.start = static_cast<int>(i + 1 - WINDOW_FRAMES);
            }
        }
        best.projectiles = static_cast<double>(bestSum) / WINDOW_FRAMES;
        for (int i = 0; i < WINDOW_FRAMES; ++i) {
            const size_t at = static_cast<size_t>(best.start + i);
            best.bVolley.push_back(at > 0 && counts[at] >= counts[at - 1] + 10);
        }
        return best;
    }();
    return window;
}

void BM_PoolPeakFrames(benchmark::State& state) {
    const bool bPools = state.range(0) != 0;
    volley::Log::SetStderr(false);
    const Window& window = BusiestWindow();
    ScenePool::bEnabled = bPools;
    {
        volley::TypeRegistry registry;
        volley::Engine engine(FreshGameConfig(registry, DataDir()));
        engine.LoadScene(BUSIEST_LEVEL_SCENE);
        Autoplayer autoplayer;
        for (int frame = 0; frame < window.start; ++frame) {
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
        }
        uint64_t counted = 0, volleyAllocs = 0;
        double volleySeconds = 0.0;
        int frame = 0, volleys = 0;
        for (auto _ : state) {
            const uint64_t before = bench::AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const uint64_t made = bench::AllocationCount() - before;
            counted += made;
            if (window.bVolley[static_cast<size_t>(frame++)]) {
                ++volleys;
                volleyAllocs += made;
                volleySeconds += seconds;
            }
        }
        const double perVolley = volleys > 0 ? 1.0 / volleys : 0.0;
        state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(state.iterations());
        state.counters["volley_frames"] = volleys;
        state.counters["volley_allocs"] = static_cast<double>(volleyAllocs) * perVolley;
        state.counters["volley_frame_us"] = volleySeconds * 1e6 * perVolley;
        state.counters["projectiles_mean"] = window.projectiles;
        state.counters["projectiles_peak"] = static_cast<double>(window.peak);
        state.counters["window_start_s"] = window.start * FRAME;
    }
    ScenePool::bEnabled = true;
    volley::Log::SetStderr(true);
    std::filesystem::remove_all(DataDir());
}
// One run is one pass over the window's frames, each iteration one frame.
BENCHMARK(BM_PoolPeakFrames)->ArgName("pools")->Arg(0)->Arg(1)->Iterations(WINDOW_FRAMES)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace
