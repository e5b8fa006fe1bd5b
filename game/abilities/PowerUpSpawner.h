#pragma once
// PowerUpSpawner: keeps power-up pickups standing on the field. The level's one spawner (reach
// it through Instance()) places them one at a time on the points of the RandomDistributor on
// its node, lifted by yOffset, and takes each point back when its pickup is collected.
//
// First frame: the distributor's points are shuffled with a seed drawn from the shared random
// source (0..99); the distributors reseed that source when created, so the order is the same
// on every run of a level. Then CO_Spawn runs (with bWaitForGameStart, from the first press on
// the pre-game screen):
//   - it spawns while spawnedPowerUpCnt <= maxSpawnCount, so up to maxSpawnCount + 1 pickups
//     stand at once (6 with the defaults), at least spawnDelay seconds apart;
//   - with no free point it waits until a collected pickup returns one;
//   - it ends for good once the spawner's node is found inactive.
// Pickups go under a "PowerUps" child of the spawner, turned about the vertical by whole degrees.

#include "game/core/GameStartLatch.h"
#include "game/core/Singleton.h"

#include <cstdint>
#include <deque>

class PowerUpSpawner : public Singleton<PowerUpSpawner> {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Takes back the point of a collected pickup, `point` being the pickup's world position:
    /// it goes to the back of the free points, as it was taken, and one pickup fewer is counted.
    /// Call it once per collected pickup.
    void ReturnPoint(Vec3 point);

    /// Free points, front first, as offsets from the spawner's world position.
    const std::deque<Vec3>& ShuffledPointsQ() const { return shuffledPointsQ; }
    /// Pickups spawned and not yet collected.
    int32_t SpawnedPowerUpCnt() const { return spawnedPowerUpCnt; }

    // For scenes built in code; read when the spawner's first frame comes.
    void SetPowerUpPrefab(Ref<Template> value) { powerUpPrefab = std::move(value); }
    void SetMaxSpawnCount(int32_t value) { maxSpawnCount = value; }
    void SetSpawnDelay(float seconds) { spawnDelay = seconds; }
    void SetYOffset(float value) { yOffset = value; }

protected:
    void OnFirstFrame() override;

private:
    Routine CO_Spawn();

    Ref<Template> powerUpPrefab;
    int32_t maxSpawnCount = 5;
    float spawnDelay = 1.0f;        // seconds of scaled time after each spawn
    float yOffset = 2.0f;           // world units above each point
    int32_t spawnedPowerUpCnt = 0;
    std::deque<Vec3> shuffledPointsQ; // free points, offsets from the spawner
    bool bWaitForGameStart = false; // level scenes: pickups begin at the first press
    GameStartLatch gameStart;
};
