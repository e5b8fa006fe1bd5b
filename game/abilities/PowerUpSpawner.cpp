#include "game/abilities/PowerUpSpawner.h"

#include "game/core/VeskUtility.h"
#include "game/crowd/RandomDistributor.h"

#include <stdexcept>
#include <vector>

void PowerUpSpawner::Describe(FieldVisitor& v) {
    v.Field("powerUpPrefab", powerUpPrefab, Required);
    v.Field("maxSpawnCount", maxSpawnCount, Range{0, 1000});
    v.Field("spawnDelay", spawnDelay, Range{0.0f, 3600.0f});
    v.Field("yOffset", yOffset);
    v.Field("bWaitForGameStart", bWaitForGameStart);
}

void PowerUpSpawner::OnFirstFrame() {
    const RandomDistributor* distributor = GetComponent<RandomDistributor>();
    if (!distributor)
        throw std::logic_error("PowerUpSpawner on " + Node().Path() + " needs a RandomDistributor on the same node; it spawns nothing");
    std::vector<Vec3> points = distributor->PoissonPoints3D();
    // Drawn now, not at the press, so the order does not depend on when the player taps.
    VeskUtility::ShuffleArray(points, Engine::Current().GetRandom().Range(0, 100));
    shuffledPointsQ.assign(points.begin(), points.end());
    gameStart.Arm(bWaitForGameStart, [this] { StartRoutine(CO_Spawn()); });
}

void PowerUpSpawner::ReturnPoint(Vec3 point) {
    shuffledPointsQ.push_back(point - Node().Position() - Vec3{0.0f, yOffset, 0.0f});
    --spawnedPowerUpCnt;
}

Routine PowerUpSpawner::CO_Spawn() {
    // The routine is owned by this component and stops when it goes, so `this` stays valid.
    const auto hasRoom = [this] { return spawnedPowerUpCnt <= maxSpawnCount; };
    const auto hasPoint = [this] { return !shuffledPointsQ.empty(); };
    const float delay = spawnDelay;
    const Ref<SceneNode> holder = &Engine::Current().CreateNode("PowerUps", &Node());

    while (Node().ActiveSelf()) {
        if (!hasRoom()) co_await WaitUntil{hasRoom};
        // Fewer points than room: wait for a collected pickup to bring one back. Room only
        // grows meanwhile, so it still holds when the point comes.
        if (!hasPoint()) co_await WaitUntil{hasPoint};
        const Vec3 position = shuffledPointsQ.front() + Node().Position() + Vec3{0.0f, yOffset, 0.0f};
        const int degrees = Engine::Current().GetRandom().Range(0, 180);
        Engine::Current().Instantiate(*powerUpPrefab, position, Quat::Euler(0.0f, static_cast<float>(degrees), 0.0f), holder.Get());
        // Taken only once the pickup stands, so a missing template loses no point.
        shuffledPointsQ.pop_front();
        ++spawnedPowerUpCnt;
        co_await WaitForSeconds{delay};
    }
}
