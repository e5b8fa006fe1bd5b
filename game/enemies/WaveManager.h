#pragma once
// WaveManager: runs the level's sequence of enemy waves. The level's one instance (reach it
// through Instance()) holds the wave spawners as descendants, one per wave in hierarchy order,
// and hands out the gates below `spawnPointsParent` in a fixed shuffled cycle.
//
// Course of a level:
//   created      collects every WaveSpawner on its node and below (inactive ones included,
//                depth first) and deactivates their nodes; in a later round (DifficultyTable)
//                sizes their waves for it; collects the active nodes below
//                spawnPointsParent as gates and shuffles them with seed 1
//   first frame  NextWave(), or at the first press on the pre-game screen with bWaitForGameStart
//   NextWave     deactivates the spawner of the wave that just ended; raises OnWaveCountChanged
//                (waves, coming wave from 1) and runs the countdown, or, with no wave left and
//                mode EWENT_AllEnemiesDead, raises OnWin
//   countdown    raises OnWaveCountdownStarted once per frame from nextWaveWaitDuration down
//                to the first value below zero, then activates the next spawner and raises
//                OnWaveStarted
//   level over   on the first OnWin or OnLose the countdown stops and every spawner is
//                switched off: no banner, countdown or later wave comes after the result
//
// Put the spawners on child nodes: a parent's components are created before its children, so
// the spawners are switched off before they can start spawning. One on the manager's own node
// would take the manager down with it.

#include "game/core/GameStartLatch.h"
#include "game/core/Singleton.h"
#include "game/enemies/Difficulty.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class WaveSpawner;

class WaveManager : public Singleton<WaveManager> {
public:
    enum class EWaveEndNotificationType : int32_t {
        /// A wave ends when its kills catch up with its spawns; the level is won after the last wave.
        EWENT_AllEnemiesDead = 0,
        /// A wave ends when its spawner has created all its enemies; the level is won whenever
        /// the kills reach the enemies spawned by the waves that have finished spawning.
        EWENT_AllEnemiesSpawned = 1,
    };

    void Describe(FieldVisitor& visitor) override;

    /// Ends the running wave and starts the next wave's countdown, or wins the level when no
    /// wave is left (mode EWENT_AllEnemiesDead only). Called once on the first frame, then by
    /// the spawner whose wave ended. Fails, logging, when there is no spawner at all.
    void NextWave();
    /// World position of the next gate of the cycle. Throws std::logic_error when there are
    /// no gates.
    Vec3 GetRandomSpawnPoint();
    /// Mode EWENT_AllEnemiesSpawned: one more enemy killed; raises OnWin whenever the kills are
    /// at or above TotalEnemiesInAllWaves, so possibly more than once, but never while that
    /// total is still 0 (no wave has finished spawning).
    void IncreaseKillCount();

    /// Mode EWENT_AllEnemiesSpawned: enemies spawned by the waves that have finished spawning.
    int32_t TotalEnemiesInAllWaves() const { return totalEnemiesInAllWaves; }
    void SetTotalEnemiesInAllWaves(int32_t value) { totalEnemiesInAllWaves = value; }
    EWaveEndNotificationType WaveEndNotificationType() const { return waveEndNotificationType; }

    /// Waves started so far; also the index of the next spawner.
    int32_t CurrentWave() const { return currentWave; }
    int32_t TotalNumEnemiesKilledInAllWaves() const { return totalNumEnemiesKilledInAllWaves; }
    /// The waves in order, as collected when created.
    std::span<const Ref<WaveSpawner>> WaveSpawners() const { return waveSpawners; }
    /// The gates, the next one to hand out first.
    const std::deque<Ref<SceneNode>>& ShuffledSpawnPointsQ() const { return shuffledSpawnPointsQ; }

    // For scenes built in code; set them before the node is activated.
    void SetWaveEndNotificationType(EWaveEndNotificationType value) { waveEndNotificationType = value; }
    void SetNextWaveWaitDuration(float seconds) { nextWaveWaitDuration = seconds; }
    void SetSpawnPointsParent(Ref<SceneNode> value) { spawnPointsParent = std::move(value); }
    void SetWaitForGameStart(bool value) { bWaitForGameStart = value; }

    /// The enemies' factors for this level's round, fixed when the manager is created: the
    /// table's round for the stored level, or all 1 without a table.
    const DifficultyRound& Round() const { return roundFactors; }
    int32_t RoundIndex() const { return roundIndex; }
    void SetDifficulty(Ref<DifficultyTable> table) { difficulty = std::move(table); }
    bool HasDifficulty() const { return static_cast<bool>(difficulty); }

    /// OnWin and OnLose handler: the waves end where they stand.
    void LevelEndedHandler();
    bool LevelEnded() const { return bLevelEnded; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The countdown before a wave: one raise per frame, at the ends of frames.
    Routine CO_Delay();
    WaveSpawner& SpawnerAt(int32_t index) const;
    /// Reads the round of the stored level and sizes the waves for it.
    void ApplyRound();

    EWaveEndNotificationType waveEndNotificationType = EWaveEndNotificationType::EWENT_AllEnemiesDead;
    float nextWaveWaitDuration = 5.0f;     // seconds of scaled time before each wave
    Ref<SceneNode> spawnPointsParent;      // parent of the gates; never a gate itself
    std::deque<Ref<SceneNode>> shuffledSpawnPointsQ;
    std::vector<Ref<WaveSpawner>> waveSpawners;
    int32_t currentWave = 0;
    int32_t totalEnemiesInAllWaves = 0;
    int32_t totalNumEnemiesKilledInAllWaves = 0;
    bool bWaitForGameStart = false; // level scenes: the first countdown waits for the first press
    bool bLevelEnded = false;
    Ref<DifficultyTable> difficulty; // none: every round plays as authored
    DifficultyRound roundFactors;
    int32_t roundIndex = 0;
    GameStartLatch gameStart;
};

inline std::span<const volley::EnumName> DescribeEnum(WaveManager::EWaveEndNotificationType) {
    static constexpr volley::EnumName names[] = {{"AllEnemiesDead", 0}, {"AllEnemiesSpawned", 1}};
    return names;
}
