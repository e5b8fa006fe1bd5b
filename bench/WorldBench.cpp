// The world pass of one frame of a busy level, as the window draws it: level 2 played by the
// autoplayer for 40 seconds (the crowd, two waves of enemies, arrows and explosions), then
// WorldRenderer::Draw alone through SDL's software renderer, the game standing still.
// BM_WorldQueue is the CPU side (finding, clipping, sorting and emitting the polygons) into a
// renderer that draws nothing; BM_WorldDraw adds the software rasteriser.

#include "GameConfig.h"

#include "../app/Autoplayer.h"
#include "app/Screenshot.h"
#include "app/WorldRenderer.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SECOND_LEVEL = 3; // build index
constexpr int WARM_UP_FRAMES = 40 * 60;

class BusyLevel {
public:
    BusyLevel() {
        volley::Log::SetStderr(false);
        engine = std::make_unique<volley::Engine>(FreshGameConfig(registry, dataDir));
        engine->GetInput().SetScreenSize(Screenshot::WIDTH, Screenshot::HEIGHT);
        engine->LoadScene(SECOND_LEVEL);
        Autoplayer autoplayer;
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            autoplayer.Drive(*engine);
            engine->Frame(FRAME);
        }
    }
    ~BusyLevel() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
        volley::Log::SetStderr(true);
    }

private:
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "volley-world-bench";
    volley::TypeRegistry registry;
    std::unique_ptr<volley::Engine> engine;
};

void Report(benchmark::State& state, const WorldRenderer& world) {
    state.counters["triangles"] = static_cast<double>(world.TriangleCount());
    state.counters["batches"] = static_cast<double>(world.BatchCount());
}

void BM_WorldDraw(benchmark::State& state) {
    BusyLevel level;
    Screenshot shot;
    WorldRenderer world;
    for (auto _ : state) {
        world.Draw(shot.Renderer(), Screenshot::WIDTH, Screenshot::HEIGHT);
        benchmark::DoNotOptimize(shot.Surface()->pixels);
    }
    Report(state, world);
}
BENCHMARK(BM_WorldDraw)->Unit(benchmark::kMicrosecond);

void BM_WorldQueue(benchmark::State& state) {
    BusyLevel level;
    // A one-pixel target: the software renderer clips every triangle away at once.
    Screenshot shot(1, 1);
    WorldRenderer world;
    for (auto _ : state) {
        world.Draw(shot.Renderer(), Screenshot::WIDTH, Screenshot::HEIGHT);
        benchmark::DoNotOptimize(shot.Surface()->pixels);
    }
    Report(state, world);
}
BENCHMARK(BM_WorldQueue)->Unit(benchmark::kMicrosecond);

} // namespace
