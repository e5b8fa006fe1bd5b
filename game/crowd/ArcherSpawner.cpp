#include "game/crowd/ArcherSpawner.h"

#include "game/core/VeskUtility.h"
#include "game/crowd/RandomDistributor.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr int32_t SPAWN_ORDER_SEED = 1;

} // namespace

void ArcherSpawner::Describe(FieldVisitor& v) {
    v.Field("archerPrefab", archerPrefab, Required);
    v.Field("spawnDelay", spawnDelay, Range{0.0f, 3600.0f});
    v.Field("bWaitForGameStart", bWaitForGameStart);
}

void ArcherSpawner::OnCreate() {
    Singleton<ArcherSpawner>::OnCreate();
    if (Instance().UnsafeGet() != this) return; // a duplicate, already on its way out
    const RandomDistributor* distributor = GetComponent<RandomDistributor>();
    if (!distributor)
        throw std::logic_error("ArcherSpawner on " + Node().Path() +
                               " needs a RandomDistributor before it on the same node; it spawns nothing");
    std::vector<Vec3> points = distributor->PoissonPoints3D();
    VeskUtility::ShuffleArray(points, SPAWN_ORDER_SEED);
    shuffledSpawnPoints.assign(points.begin(), points.end());
}

void ArcherSpawner::OnFirstFrame() {
    gameStart.Arm(bWaitForGameStart, [this] { StartRoutine(CO_SpawnTimer()); });
}

void ArcherSpawner::ReturnPoint(Vec3 point) {
    shuffledSpawnPoints.push_back(point - Node().Position());
    --neutralArcherCount;
}

Routine ArcherSpawner::CO_SpawnTimer() {
    // The routine is owned by this component and stops when it goes, so `this` stays valid.
    const auto hasRoom = [this] { return crowdSize && crowdSize() + neutralArcherCount < maxCrowdSize; };
    const auto hasPoint = [this] { return !shuffledSpawnPoints.empty(); };
    const float delay = spawnDelay;

    while (Node().ActiveSelf()) {
        // Every engine wait lasts a frame at least; a condition that holds already costs none.
        if (!hasRoom()) co_await WaitUntil{hasRoom};
        if (!hasPoint()) co_await WaitUntil{hasPoint};
        const Vec3 position = shuffledSpawnPoints.front() + Node().Position();
        const int degrees = Engine::Current().GetRandom().Range(0, 360);
        Engine::Current().Instantiate(*archerPrefab, position, Quat::Euler(0.0f, static_cast<float>(degrees), 0.0f));
        // Taken only once the archer stands, so a missing template loses no point.
        shuffledSpawnPoints.pop_front();
        ++neutralArcherCount;
        co_await WaitForSeconds{delay};
    }
}
