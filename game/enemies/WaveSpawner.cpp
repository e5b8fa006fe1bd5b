#include "game/enemies/WaveSpawner.h"

#include "game/core/EventManager.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/SpawnedBy.h"
#include "game/enemies/WaveManager.h"

#include <stdexcept>

using WaveEnd = WaveManager::EWaveEndNotificationType;

void WaveSpawner::Describe(FieldVisitor& v) {
    v.Field("spawnDelayMinMax", spawnDelayMinMax, Range{0.0f, 3600.0f});
    v.Field("spawnAmount", spawnAmount, Range{0, MAX_SPAWN_AMOUNT});
    v.Field("spawnDataArray", spawnDataArray);
}

void WaveSpawner::OnCreate() {
    // The weights need not add up to 1, because this sum scales the random draw in
    // GetRandomGateType.
    for (const SpawnData& entry : spawnDataArray) weightTotal += entry.weight;
}

void WaveSpawner::OnEnable() {
    StartRoutine(CO_SpawnRoutine());
}

Routine WaveSpawner::CO_SpawnRoutine() {
    if (spawnDataArray.empty())
        throw std::logic_error("WaveSpawner on " + Node().Path() + " has no spawnDataArray entries; it spawns nothing");
    const bool bCanSpawnRandom = spawnDataArray.size() > 1;
    Ref<Template> spawnObject = spawnDataArray.front().objectPrefab;

    Engine& engine = Engine::Current();
    const Ref<SceneNode> waveEnemiesHolder = &engine.CreateNode(Node().Name() + "_Enemies");
    // Turned about the up axis to face -z, towards the wall.
    const Quat facing = Quat::Euler(0.0f, 180.0f, 0.0f);

    while (currentSpawnCount < spawnAmount) {
        if (bCanSpawnRandom) GetRandomGateType(spawnObject);
        const Vec3 gate = WaveManager::Instance()->GetRandomSpawnPoint();
        SceneNode& enemy = engine.Instantiate(*spawnObject, gate, facing, waveEnemiesHolder.Get());
        SpawnedBy* spawnedBy = enemy.GetComponent<SpawnedBy>();
        if (!spawnedBy) spawnedBy = &enemy.AddComponent<SpawnedBy>();
        spawnedBy->waveSpawner = this;
        ApplyRound(enemy, WaveManager::Instance()->Round());

        co_await WaitForSeconds{engine.GetRandom().Range(spawnDelayMinMax.x, spawnDelayMinMax.y)};
        ++currentSpawnCount;
    }

    if (WaveManager::Instance()->WaveEndNotificationType() == WaveEnd::EWENT_AllEnemiesSpawned) {
        WaveManager& manager = *WaveManager::Instance();
        manager.SetTotalEnemiesInAllWaves(manager.TotalEnemiesInAllWaves() + currentSpawnCount);
        SignalWaveEnd();
    } else if (currentSpawnCount > 0 && currentKilledEnemyInWave >= currentSpawnCount) {
        // Every enemy died within the pause after its own creation: each death found the kills
        // one above the count, so no death could end the wave. An empty wave still never ends.
        SignalWaveEnd();
    }
}

void WaveSpawner::ApplyRound(SceneNode& enemy, const DifficultyRound& round) {
    // Set on every spawn: a recycled enemy must not keep an earlier level's round.
    if (auto* health = enemy.GetComponent<HealthComponent>()) health->SetDamageTakenScale(1.0f / round.enemyHealth);
    if (auto* character = enemy.GetComponent<EnemyCharacter>()) {
        character->SetSpeedScale(round.enemySpeed);
        character->SetPowerScale(round.enemyPower);
    }
}

void WaveSpawner::GetRandomGateType(Ref<Template>& objectToSpawn) {
    // Walks the draw along the weights. With weights 1 and 3 the sum is 4 and a draw of 0.5 gives
    // r = 2: 2 < 1 fails and leaves 1, then 1 < 3 picks the second entry. The strict comparison
    // passes over a weight of 0. When no entry matches, as with all weights zero, the caller's
    // previous choice stands.
    float r = Engine::Current().GetRandom().Value() * weightTotal;
    for (const SpawnData& entry : spawnDataArray) {
        if (r < entry.weight) {
            objectToSpawn = entry.objectPrefab;
            return;
        }
        r -= entry.weight;
    }
}

void WaveSpawner::EnemyDead() {
    WaveManager& manager = *WaveManager::Instance();
    if (manager.WaveEndNotificationType() == WaveEnd::EWENT_AllEnemiesSpawned) {
        // In this mode kills are summed over all waves by the manager, so the per-wave count stays
        // untouched and EnemyKilled is not raised.
        manager.IncreaseKillCount();
        return;
    }
    ++currentKilledEnemyInWave;
    EventManager::EnemyKilled({spawnAmount, currentKilledEnemyInWave});
    if (currentSpawnCount == currentKilledEnemyInWave) SignalWaveEnd();
}

void WaveSpawner::SignalWaveEnd() {
    if (bWaveEndSignalled) return;
    // Set before the call, so a report arriving during NextWave is dropped too. A second NextWave
    // for the same wave could start a second countdown alongside the first.
    bWaveEndSignalled = true;
    WaveManager::Instance()->NextWave();
}
