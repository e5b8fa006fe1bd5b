#pragma once
// ArcherSpawner: keeps neutral archers standing on the field for the crowd to recruit. The
// level's one spawner (reach it through Instance()) places them one at a time on the points of
// the RandomDistributor on its node, in an order shuffled with seed 1, so every run of a level
// uses the same sequence of points.
//
// Hand-over, in this order:
//   1. created          copies the distributor's points; the distributor must come first on
//                       the node, or there are no points
//   2. first frame      starts CO_SpawnTimer (with bWaitForGameStart: at the first press on
//                       the pre-game screen)
//   3. crowd controller sets maxCrowdSize and crowdSize on its own first frame; until crowdSize
//                       is set the spawner waits as if the field were full
//   4. each recruit     calls ReturnPoint(its world position) as it joins, the crowd's very
//                       first member included (hence neutralArcherCount starts at 1)
//
// A spawn happens only while crowdSize() + neutral archers < maxCrowdSize. Recruiting keeps the
// sum; a member's death lowers it and the spawner fills the gap, spawnDelay after its previous
// spawn at the earliest. The spawner logs nothing.

#include "game/core/GameStartLatch.h"
#include "game/core/Singleton.h"

#include <cstdint>
#include <deque>
#include <functional>

class ArcherSpawner : public Singleton<ArcherSpawner> {
public:
    /// Current number of crowd members. Bind it through a Ref, not a raw `this`: it is called
    /// once a frame while the spawner waits for room.
    using CrowdSize = std::function<int32_t()>;

    void Describe(FieldVisitor& visitor) override;

    /// Query for the crowd's size; set by the crowd controller. Empty reads as "no room yet".
    CrowdSize crowdSize;
    /// Bound on crowd members plus neutral archers; set by the crowd controller.
    int32_t maxCrowdSize = 0;

    /// Takes back the spot of an archer that joins the crowd: `point` (world position) goes to
    /// the back of the free points, as an offset from the spawner's current position, and one
    /// neutral archer fewer is counted. Call it once per archer, as it joins.
    void ReturnPoint(Vec3 point);

    /// Free spawn points, front first, as offsets from the spawner's world position.
    const std::deque<Vec3>& ShuffledSpawnPoints() const { return shuffledSpawnPoints; }
    /// Archers spawned (plus the crowd's first member) that have not yet joined.
    int32_t NeutralArcherCount() const { return neutralArcherCount; }

    /// The neutral archer; the crowd's upgraded start is made of it too.
    const Ref<Template>& ArcherPrefab() const { return archerPrefab; }
    // For scenes built in code; both are read when CO_SpawnTimer starts.
    void SetArcherPrefab(Ref<Template> value) { archerPrefab = std::move(value); }
    void SetSpawnDelay(float seconds) { spawnDelay = seconds; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    /// Spawns whenever there is room and a free point, then waits spawnDelay; ends for good
    /// when the node is found inactive.
    Routine CO_SpawnTimer();

    Ref<Template> archerPrefab;             // the neutral archer
    float spawnDelay = 1.0f;                // seconds of scaled time after each spawn
    std::deque<Vec3> shuffledSpawnPoints;   // free points, offsets from the spawner
    int32_t neutralArcherCount = 1;
    bool bWaitForGameStart = false;
    GameStartLatch gameStart;
};
