// A whole level played headless by the autoplayer, as `volley --headless --autoplay` runs it:
// game seconds simulated per wall-clock second on one core.

#include "GameConfig.h"

#include "../app/Autoplayer.h"

#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Build index of the first level scene.
constexpr int FIRST_LEVEL = 2;

// Plays one level from a new engine until it is won, lost or out of frames. Totals and peaks are
// kept outside the loop, so they span all iterations.
void BM_HeadlessLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "volley-level-bench";
    volley::Log::SetStderr(false);
    double gameSeconds = 0.0, wallSeconds = 0.0;
    size_t peakEnemies = 0, peakProjectiles = 0;
    int won = 0;
    for (auto _ : state) {
        volley::TypeRegistry registry;
        // Built anew each time, with the data folder emptied, so progress stored by one run can't
        // change the next.
        volley::Engine engine(FreshGameConfig(registry, dataDir));
        bool ended = false, didWin = false;
        // Both handlers are added before the scene loads, so no result is missed. A win sets both
        // flags and a loss only the first, so a level that runs out of frames counts as not won.
        const auto onWin = EventManager::OnWin.Add([&] { ended = didWin = true; });
        const auto onLose = EventManager::OnLose.Add([&] { ended = true; });
        // Level 1 is build index 2, level 3 is index 4.
        engine.LoadScene(FIRST_LEVEL + level - 1);
        Autoplayer autoplayer;
        const double startGame = volley::Time::GameTime();
        // Started after the load, so the game_s_per_wall_s figure leaves out engine set-up and
        // scene loading, although the benchmark's own time includes them.
        const auto start = std::chrono::steady_clock::now();
        // Ten game minutes at most: a level that never ends still gives a figure.
        for (int frame = 0; frame < 36000 && !ended; ++frame) {
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
            // Counts are sampled twice per game second, so a short peak between samples can be
            // missed. The searches run inside the timed stretch, and sampling more often would
            // lower the reported speed.
            if (frame % 30 == 0) {
                peakEnemies = std::max(peakEnemies, engine.FindAll<EnemyCharacter>().size());
                peakProjectiles = std::max(peakProjectiles, engine.FindAll<Projectile>().size());
            }
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += volley::Time::GameTime() - startGame;
        won += didWin ? 1 : 0;
        // The handlers hold references to this iteration's flags while the events outlive them, so
        // they must be removed before the flags go out of scope.
        EventManager::OnWin.Remove(onWin);
        EventManager::OnLose.Remove(onLose);
    }
    volley::Log::SetStderr(true);
    // The lower bound avoids dividing by zero. For example, 120 game seconds played in 2 wall
    // seconds give 60.
    state.counters["game_s_per_wall_s"] = gameSeconds / std::max(wallSeconds, 1e-9);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["peak_enemies"] = static_cast<double>(peakEnemies);
    state.counters["peak_projectiles"] = static_cast<double>(peakProjectiles);
    state.counters["won"] = won;
    std::filesystem::remove_all(dataDir);
}
// One iteration is a whole level, so each of the three levels is played once.
BENCHMARK(BM_HeadlessLevel)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
