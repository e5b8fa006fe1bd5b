/*
 * Checks how the power-up spawner takes points from a distributor, places pickups above them and
 * reuses points that come back. MakeSpawner builds the pair on one node, Run plays frames and
 * notes when and where each new pickup appears, and Collect imitates a pickup being taken. The
 * tests compare those notes with the spawner's queue and counter to check its delay, its limit and
 * its order of points.
 */
#include "support/EngineFixture.h"

#include "game/abilities/PowerUpSpawner.h"
#include "game/core/VeskUtility.h"
#include "game/crowd/RandomDistributor.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using testsupport::EngineTest;

namespace {

// The points differ only in x, 3 apart, so each spawn place can be traced back to exactly one
// point.
std::vector<Vec3> Row(int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) points.push_back({3.0f * static_cast<float>(i), 0.0f, -2.0f});
    return points;
}

class PowerUpSpawnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pickup = std::make_unique<Template>("Pickup", std::make_unique<SceneNode>("Pickup"));
    }

    /// A spawner at `position` over a distributor holding `points`, with the class defaults
    /// unless told otherwise.
    PowerUpSpawner& MakeSpawner(std::vector<Vec3> points, Vec3 position = {}, float delay = 1.0f) {
        SceneNode& node = engine->CreateNode("PowerUpSpawner");
        node.SetPosition(position);
        node.AddComponent<RandomDistributor>().SetPoissonPoints3D(std::move(points));
        auto& spawner = node.AddComponent<PowerUpSpawner>();
        spawner.SetPowerUpPrefab(pickup.get());
        spawner.SetSpawnDelay(delay);
        return spawner;
    }

    std::vector<SceneNode*> Pickups(const PowerUpSpawner& spawner) const {
        std::vector<SceneNode*> found;
        // The holder may not exist yet, which counts as no pickups. Inactive children are left
        // out, so a collected pickup stops counting at once, even before its node is destroyed.
        SceneNode* holder = spawner.Node().FindChild("PowerUps");
        if (!holder) return found;
        for (size_t i = 0; i < holder->ChildCount(); ++i)
            if (holder->Child(i).ActiveSelf()) found.push_back(&holder->Child(i));
        return found;
    }

    /// Runs frames for `seconds`, noting each new pickup's game time and world position.
    void Run(const PowerUpSpawner& spawner, float seconds) {
        // Rounding matters because the float division can land just under a whole number, and
        // plain truncation would then lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            engine->Frame(FRAME);
            for (SceneNode* node : Pickups(spawner)) {
                if (node->Name() != "Pickup") continue;
                // The new name marks the pickup as noted, so later frames skip it and each one is
                // recorded once, at the frame it first shows up.
                node->SetName("Seen");
                spawnTimes.push_back(Time::GameTime());
                spawnPlaces.push_back(node->Position());
            }
        }
    }

    /// What a collected pickup does with the spawner, then it goes.
    void Collect(PowerUpSpawner& spawner, SceneNode& node) {
        // The point is returned first, while the node still stands where it was spawned.
        spawner.ReturnPoint(node.Position());
        node.SetActive(false);
        engine->Destroy(node);
    }

    std::unique_ptr<Template> pickup;
    std::vector<float> spawnTimes;
    std::vector<Vec3> spawnPlaces;
};

TEST_F(PowerUpSpawnerTest, WithTheDefaultsSixPickupsStandEachASpawnDelayAfterTheLast) {
    PowerUpSpawner& spawner = MakeSpawner(Row(10));
    // Nine seconds at one pickup a second leaves time for more than six, and four points are still
    // queued, so it is the limit that stops the spawner.
    Run(spawner, 9.0f);
    ASSERT_EQ(Pickups(spawner).size(), 6u) << "the room test admits maxSpawnCount + 1";
    EXPECT_EQ(spawner.SpawnedPowerUpCnt(), 6);
    EXPECT_EQ(spawner.ShuffledPointsQ().size(), 4u);
    for (size_t i = 1; i < spawnTimes.size(); ++i) {
        EXPECT_GE(spawnTimes[i] - spawnTimes[i - 1], 1.0f - 1e-4f) << "pickup " << i;
        // A spawn can happen only on a frame, so a gap may run over the delay by up to about one
        // frame. The lower bound allows just for float error.
        EXPECT_LT(spawnTimes[i] - spawnTimes[i - 1], 1.0f + 1.5f * FRAME) << "pickup " << i;
    }
}

TEST_F(PowerUpSpawnerTest, ACollectedPickupsPointComesBackAndIsUsedAgainAtTheSameHeight) {
    // Fewer points than room: once both stand the spawner waits for one to come back.
    PowerUpSpawner& spawner = MakeSpawner(Row(2), {5, 1, 0}, 0.5f);
    Run(spawner, 3.0f);
    ASSERT_EQ(Pickups(spawner).size(), 2u);
    EXPECT_TRUE(spawner.ShuffledPointsQ().empty());
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0) << "an empty queue is waited out, not an error";

    SceneNode& first = *Pickups(spawner)[0];
    const Vec3 place = first.Position();
    Collect(spawner, first);
    // A point such as (0, 0, -2) is placed at (5, 3, -2): the spawner's position plus 2 up.
    // Returning it has to undo both offsets, or the next pickup would stand higher than the last.
    EXPECT_EQ(spawner.ShuffledPointsQ().back(), (place - Vec3{5, 1, 0} - Vec3{0, 2, 0})) << "back as it was taken";
    Run(spawner, 0.1f);
    ASSERT_EQ(spawnPlaces.size(), 3u) << "the delay has long passed: the point is used at once";
    EXPECT_EQ(spawnPlaces[2], place) << "yOffset above the point again, not twice";

    Collect(spawner, *Pickups(spawner)[0]);
    // Index 0 is right both times, since the pickup collected on the line before is inactive and
    // no longer listed.
    Collect(spawner, *Pickups(spawner)[0]);
    // The third pickup came during the 0.1 second run, so at most 0.4 seconds have passed by the
    // end of this one, less than the delay of 0.5. The next 0.2 seconds carry it past.
    Run(spawner, 0.3f);
    EXPECT_EQ(spawnPlaces.size(), 3u) << "never sooner than spawnDelay after the previous spawn";
    Run(spawner, 0.2f);
    EXPECT_EQ(spawnPlaces.size(), 4u);
    Run(spawner, 0.5f);
    EXPECT_EQ(spawnPlaces.size(), 5u);
}

TEST_F(PowerUpSpawnerTest, EveryRunOfALevelUsesTheSameShuffledPointsTurnedInWholeDegrees) {
    const Vec3 origin{10, 0, 20};
    std::vector<std::vector<Vec3>> runs;
    for (int run = 0; run < 2; ++run) {
        engine->NewScene("level");
        spawnPlaces.clear();
        // Run 0 draws nothing and run 1 draws seven values, so the shared random source differs
        // between the runs and equal results can come only from the reseeding.
        for (int i = 0; i < run * 7; ++i) engine->GetRandom().Value();
        // The distributor reseeds the shared source when created, as it does in a level.
        SceneNode& node = engine->CreateNode("PowerUpSpawner");
        node.SetActive(false);
        node.SetPosition(origin);
        auto& distributor = node.AddComponent<RandomDistributor>();
        distributor.SetSeed(42);
        auto& spawner = node.AddComponent<PowerUpSpawner>();
        spawner.SetPowerUpPrefab(pickup.get());
        // With this limit and a delay of 0.1, all eight points are used in under a second of the
        // two that are run.
        spawner.SetMaxSpawnCount(100);
        spawner.SetSpawnDelay(0.1f);
        node.SetActive(true);
        // Set after the node becomes active but before the first frame of Run, so the spawner
        // works from these eight known points.
        distributor.SetPoissonPoints3D(Row(8));
        Run(spawner, 2.0f);
        ASSERT_EQ(spawnPlaces.size(), 8u) << "run " << run;
        for (SceneNode* placed : Pickups(spawner)) {
            const Quat rotation = placed->Rotation();
            // Up stays up exactly, so the pickup is turned about the vertical axis alone and the
            // angle below describes the whole rotation.
            EXPECT_EQ(rotation * Vec3::Up(), Vec3::Up());
            const Vec3 forward = rotation * Vec3::Forward();
            const float degrees = std::atan2(forward.x, forward.z) * volley::RAD2DEG;
            EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);
            EXPECT_GE(degrees, -1e-3f);
            EXPECT_LT(degrees, 180.0f);
        }
        runs.push_back(spawnPlaces);
    }
    EXPECT_EQ(runs[0], runs[1]);
    std::vector<Vec3> lifted = Row(8);
    // Applies the spawner's offsets to the unshuffled row, so (0, 0, -2) becomes (10, 2, 18).
    for (Vec3& p : lifted) p = p + origin + Vec3{0, 2, 0};
    EXPECT_TRUE(std::is_permutation(runs[0].begin(), runs[0].end(), lifted.begin())) << "every point once";
    EXPECT_NE(runs[0], lifted) << "shuffled, not in the distributor's order";
}

TEST_F(PowerUpSpawnerTest, DeactivatingTheSpawnerEndsSpawningForGood) {
    PowerUpSpawner& spawner = MakeSpawner(Row(10), {}, 0.25f);
    // The first pickup does not wait for the delay: it appears within 0.1 seconds although the
    // delay is 0.25.
    Run(spawner, 0.1f);
    ASSERT_EQ(spawnTimes.size(), 1u);
    spawner.Node().SetActive(false);
    Run(spawner, 0.5f);
    spawner.Node().SetActive(true);
    // Two seconds are eight delays long and nine points remain, so spawning that had resumed would
    // show up here.
    Run(spawner, 2.0f);
    EXPECT_EQ(spawnTimes.size(), 1u);
}

} // namespace
