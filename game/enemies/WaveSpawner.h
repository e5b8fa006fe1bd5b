#pragma once
// WaveSpawner: one wave of enemies. It does nothing until the WaveManager activates its node at
// the end of the wave's countdown; then CO_SpawnRoutine creates spawnAmount enemies one by one
// at the manager's gates, each from a template drawn by weight, with a random pause after each.
//
// The wave's enemies go under a new root node named after this node plus "_Enemies", which is
// never removed. Each enemy gets a SpawnedBy pointing back here and must call EnemyDead() once,
// when its death animation has finished.
//
// The wave ends (the spawner calls WaveManager::NextWave, at most once) in mode
//   EWENT_AllEnemiesDead     at a death that brings the kills to CurrentSpawnCount(), or when
//                            the spawn routine ends with the kills already there
//   EWENT_AllEnemiesSpawned  when the spawn routine ends, after adding its count to the
//                            manager's TotalEnemiesInAllWaves
//
// An enemy counts only once the pause after it is over, so while a pause runs CurrentSpawnCount()
// is one below the enemies created: a wave whose created enemies are all dead but one ends
// early, and its remaining enemies are never created.

#include "game/core/EngineTypes.h"
#include "game/enemies/Difficulty.h"
#include "game/enemies/SpawnData.h"

#include <cstdint>
#include <span>
#include <vector>

class WaveSpawner : public Component {
public:
    /// Enemies a wave may be authored with.
    static constexpr int32_t MAX_SPAWN_AMOUNT = 10000;

    void Describe(FieldVisitor& visitor) override;

    /// Reports one death of this spawner's enemies; call it once per enemy, after its death
    /// animation. Mode EWENT_AllEnemiesDead raises OnEnemyKilled (spawnAmount, kills so far) and
    /// may end the wave; mode EWENT_AllEnemiesSpawned only counts the kill at the WaveManager.
    /// Works on a deactivated spawner too: enemies outlive their wave.
    void EnemyDead();

    int32_t SpawnAmount() const { return spawnAmount; }
    /// Enemies spawned so far, each counted after the pause that follows it.
    int32_t CurrentSpawnCount() const { return currentSpawnCount; }
    /// Deaths reported so far (mode EWENT_AllEnemiesDead only).
    int32_t CurrentKilledEnemyInWave() const { return currentKilledEnemyInWave; }
    /// Sum of the entries' weights, set when the spawner is created.
    float WeightTotal() const { return weightTotal; }
    /// True once this spawner has asked for the next wave.
    bool WaveEndSignalled() const { return bWaveEndSignalled; }

    // For scenes built in code; set them before the node is first activated.
    void SetSpawnDelayMinMax(Vec2 seconds) { spawnDelayMinMax = seconds; }
    void SetSpawnAmount(int32_t value) { spawnAmount = value; }
    void SetSpawnDataArray(std::vector<SpawnData> entries) { spawnDataArray = std::move(entries); }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    /// Creates the wave's enemies; stopped when the WaveManager deactivates the node.
    Routine CO_SpawnRoutine();
    /// Weighted choice over the entries; keeps `objectToSpawn` when the draw falls past the last.
    void GetRandomGateType(Ref<Template>& objectToSpawn);
    void SignalWaveEnd();
    static void ApplyRound(SceneNode& enemy, const DifficultyRound& round);

    Vec2 spawnDelayMinMax{1.0f, 1.0f}; // pause after each enemy: x shortest, y longest, seconds
    int32_t spawnAmount = 10;
    std::vector<SpawnData> spawnDataArray; // at least one entry
    int32_t currentSpawnCount = 0;
    int32_t currentKilledEnemyInWave = 0;
    float weightTotal = 0.0f;
    bool bWaveEndSignalled = false;
};
