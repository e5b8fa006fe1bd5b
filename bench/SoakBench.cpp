// The soak run: the game as `volley --headless --autoplay` plays it, for 100 level starts back
// to back. At every level start it takes what is alive (nodes, routines, handlers on the event
// bus, tweens and tween records), the resident memory and the heap in use; each scene's second
// start is its baseline (its first comes before the templates it uses are loaded), and every later start of
// the same scene must find the same counts. It prints the
// figures (not a timing): `scripts/bench Soak`.

#include "GameConfig.h"

#include "../app/Autoplayer.h"
#include "../app/LevelSummary.h"
#include "../app/LiveCounts.h"

#include "game/save/SaveableAssets.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LEVELS = 100;
// Build index of the first level scene.
constexpr int FIRST_LEVEL = 2;

/// A line of /proc/self/status in bytes ("VmRSS", "RssAnon", ...); 0 where there is none.
size_t StatusBytes(const char* key) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kilobytes = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            kilobytes = std::strtoull(line + keyLength + 1, nullptr, 10);
            break;
        }
    std::fclose(status);
    return kilobytes * 1024;
}

/// Bytes the allocator has handed out and not had back: finer than the resident size.
size_t HeapInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and mapped large ones
#else
    return 0;
#endif
}

void BM_Soak(benchmark::State& state) {
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "volley-soak-bench";
    volley::Log::SetStderr(false);
    int levels = 0, mismatches = 0;
    size_t residentAt10 = 0, residentAt100 = 0, heapAt10 = 0, heapAt100 = 0;
    for (auto _ : state) {
        volley::TypeRegistry registry;
        volley::Engine engine(FreshGameConfig(registry, dataDir));
        Talvik::SaveSystem::LoadSaveableAssets(engine.Assets());
        LevelSummary::Install();
        engine.LoadScene(0);
        Autoplayer autoplayer;
        std::map<int, int> starts;     // by build index
        std::map<int, LiveCounts> baseline; // by build index, from its second start on
        uint64_t lastStart = UINT64_MAX;
        levels = mismatches = 0;
        std::printf("%5s %5s %6s %8s %8s %6s %7s %11s %8s %9s\n", "start", "scene", "nodes", "routines", "handlers",
                    "tweens", "records", "resident KB", "anon KB", "heap KB");
        // Eight hours of game time at most, so a level that never ends cannot hang the run; ten
        // rounds of ten scenes, retries included, take about four.
        for (long frame = 0; frame < 60L * 60 * 480 && levels < LEVELS; ++frame) {
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
            const volley::Scene& scene = engine.ActiveScene();
            if (scene.BuildIndex() < FIRST_LEVEL || scene.StartFrame() == lastStart) continue;
            lastStart = scene.StartFrame();
            ++levels;
            const LiveCounts alive = LiveCounts::Take(engine);
            const size_t resident = StatusBytes("VmRSS");
            const size_t anonymous = StatusBytes("RssAnon");
            const size_t heap = HeapInUse();
            // A scene's first start comes before its templates are loaded; the second is the baseline.
            const int start = ++starts[scene.BuildIndex()];
            if (start == 2) baseline[scene.BuildIndex()] = alive;
            const bool bSame = start < 2 || baseline[scene.BuildIndex()] == alive;
            if (!bSame) ++mismatches;
            if (levels == 10) residentAt10 = resident, heapAt10 = heap;
            // The last start measured, should the time run out before the hundredth.
            residentAt100 = resident, heapAt100 = heap;
            if (levels <= 6 || levels % 10 == 0 || !bSame)
                std::printf("%5d %5d %6zu %8zu %8zu %6zu %7zu %11zu %8zu %9zu%s\n", levels, scene.BuildIndex(), alive.nodes,
                            alive.routines, alive.handlers, alive.tweens, alive.tweenRecords, resident / 1024,
                            anonymous / 1024, heap / 1024, bSame ? "" : "  <- differs from the scene's second start");
        }
    }
    volley::Log::SetStderr(true);
    auto growth = [](size_t from, size_t to) {
        return from > 0 ? 100.0 * (static_cast<double>(to) - static_cast<double>(from)) / static_cast<double>(from) : 0.0;
    };
    std::printf("level starts %d, starts that differ from their scene's baseline %d\n"
                "from start 10 to start 100: resident %+.2f %% (%zu KB -> %zu KB), heap in use %+.2f %% (%zu KB -> %zu KB)\n",
                levels, mismatches, growth(residentAt10, residentAt100), residentAt10 / 1024, residentAt100 / 1024,
                growth(heapAt10, heapAt100), heapAt10 / 1024, heapAt100 / 1024);
    state.counters["level_starts"] = levels;
    state.counters["baseline_mismatches"] = mismatches;
    state.counters["resident_growth_pct"] = growth(residentAt10, residentAt100);
    state.counters["heap_growth_pct"] = growth(heapAt10, heapAt100);
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_Soak)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
