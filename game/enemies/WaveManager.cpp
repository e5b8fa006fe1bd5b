#include "game/enemies/WaveManager.h"

#include "game/core/EventManager.h"
#include "game/core/VeskUtility.h"
#include "game/enemies/WaveSpawner.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/SceneSystem.h"

#include "engine/io/Log.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// A fixed seed: the same scene hands out its gates in the same order on every run.
constexpr int32_t GATE_ORDER_SEED = 1;

void CollectSpawners(SceneNode& node, std::vector<Ref<WaveSpawner>>& out) {
    for (WaveSpawner* spawner : node.GetComponents<WaveSpawner>()) out.emplace_back(spawner);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectSpawners(node.Child(i), out);
}

/// Active nodes below `node`, depth first; an inactive node hides its whole subtree.
void CollectActiveDescendants(const SceneNode& node, std::vector<Ref<SceneNode>>& out) {
    // The starting node itself is not added, while active nodes nested under a gate count as gates
    // of their own.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        SceneNode& child = node.Child(i);
        if (!child.ActiveSelf()) continue;
        out.emplace_back(&child);
        CollectActiveDescendants(child, out);
    }
}

} // namespace

void WaveManager::Describe(FieldVisitor& v) {
    v.Field("waveEndNotificationType", waveEndNotificationType);
    // Below 0 the next wave starts without a countdown frame.
    v.Field("nextWaveWaitDuration", nextWaveWaitDuration, Range{-1.0f, 3600.0f});
    v.Field("spawnPointsParent", spawnPointsParent, Required);
    v.Field("bWaitForGameStart", bWaitForGameStart);
    v.Field("difficulty", difficulty);
}

void WaveManager::OnCreate() {
    Singleton<WaveManager>::OnCreate();
    if (Instance().UnsafeGet() != this) return; // a duplicate, already on its way out

    // Spawners first: should the gates be missing, no wave has started spawning on its own.
    waveSpawners.clear();
    CollectSpawners(Node(), waveSpawners);
    for (const Ref<WaveSpawner>& spawner : waveSpawners) spawner->Node().SetActive(false);
    ApplyRound();

    std::vector<Ref<SceneNode>> gates;
    CollectActiveDescendants(*spawnPointsParent, gates);
    VeskUtility::ShuffleArray(gates, GATE_ORDER_SEED);
    shuffledSpawnPointsQ.assign(gates.begin(), gates.end());
}

void WaveManager::ApplyRound() {
    const bool bOneScene = SceneSystem::instance && SceneSystem::instance->singleSceneGame;
    roundIndex = LevelRound(PreferenceManager::CurrentLevel(), Engine::Current().SceneCount(), bOneScene);
    roundFactors = difficulty ? difficulty->ForRound(roundIndex) : DifficultyRound{};
    if (roundIndex == 0 || !difficulty) return;
    // Before any spawner starts, so every wave's size and the counters agree from the start.
    for (const Ref<WaveSpawner>& spawner : waveSpawners)
        spawner->SetSpawnAmount(ScaledWaveSize(spawner->SpawnAmount(), roundFactors.enemyCount));
    char line[200];
    std::snprintf(line, sizeof line,
                  "round %d: enemies take %.2fx the hits, come %.2fx as many, walk %.2fx as fast, strike %.2fx as hard",
                  roundIndex + 1, static_cast<double>(roundFactors.enemyHealth),
                  static_cast<double>(roundFactors.enemyCount), static_cast<double>(roundFactors.enemySpeed),
                  static_cast<double>(roundFactors.enemyPower));
    volley::Log::Info(line);
}

void WaveManager::OnFirstFrame() {
    gameStart.Arm(bWaitForGameStart, [this] { NextWave(); });
}

void WaveManager::OnEnable() {
    EventManager::OnWin.Add(this, &WaveManager::LevelEndedHandler);
    EventManager::OnLose.Add(this, &WaveManager::LevelEndedHandler);
}

void WaveManager::OnDisable() {
    EventManager::OnWin.Remove(this, &WaveManager::LevelEndedHandler);
    EventManager::OnLose.Remove(this, &WaveManager::LevelEndedHandler);
}

void WaveManager::LevelEndedHandler() {
    if (bLevelEnded) return;
    bLevelEnded = true;
    gameStart.Disarm();
    StopAllRoutines();
    // Switched off, the spawners make no more enemies; the kills they counted stay readable.
    for (const Ref<WaveSpawner>& spawner : waveSpawners)
        if (spawner && spawner->Node().ActiveSelf()) spawner->Node().SetActive(false);
}

void WaveManager::NextWave() {
    if (bLevelEnded) return;
    SpawnerAt(std::max(0, currentWave - 1)).Node().SetActive(false);
    const auto waveCount = static_cast<int32_t>(waveSpawners.size());
    if (currentWave < waveCount) {
        EventManager::WaveCountChanged({waveCount, currentWave + 1});
        StartRoutine(CO_Delay());
    } else if (waveEndNotificationType == EWaveEndNotificationType::EWENT_AllEnemiesDead) {
        EventManager::WinEvent();
    }
}

Routine WaveManager::CO_Delay() {
    float t = nextWaveWaitDuration;
    // t is lowered before it is sent, so the last value sent is below zero: a wait of 1 s with
    // frames of 0.4 s sends 0.6, 0.2 and -0.2.
    while (t >= 0.0f) {
        t -= Time::DeltaTime();
        EventManager::WaveCountdownStarted(t);
        co_await volley::EndOfFrame{};
    }
    const int32_t i = currentWave;
    WaveSpawner& spawner = SpawnerAt(i);
    // Advanced before the spawner is switched on, so a NextWave coming from that spawner already
    // finds this wave counted as started.
    currentWave = i + 1;
    spawner.Node().SetActive(true);
    EventManager::WaveStarted();
}

Vec3 WaveManager::GetRandomSpawnPoint() {
    if (shuffledSpawnPointsQ.empty())
        throw std::logic_error("WaveManager on " + Node().Path() +
                               " has no gates: put active nodes below spawnPointsParent");
    // The front gate goes to the back, so each gate is used once per round: A, B, C are handed out
    // as A, B, C, A.
    Ref<SceneNode> gate = shuffledSpawnPointsQ.front();
    shuffledSpawnPointsQ.pop_front();
    shuffledSpawnPointsQ.push_back(gate);
    return gate->Position();
}

void WaveManager::IncreaseKillCount() {
    ++totalNumEnemiesKilledInAllWaves;
    // Before any wave has finished spawning there is no total to reach: a first kill is no win.
    if (totalEnemiesInAllWaves > 0 && totalNumEnemiesKilledInAllWaves >= totalEnemiesInAllWaves)
        EventManager::WinEvent();
}

WaveSpawner& WaveManager::SpawnerAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(waveSpawners.size()))
        throw std::logic_error("WaveManager on " + Node().Path() + " has no wave spawner " + std::to_string(index) +
                               " (it has " + std::to_string(waveSpawners.size()) +
                               "): put one WaveSpawner per wave on the nodes below it");
    return *waveSpawners[static_cast<size_t>(index)];
}
