/*
 * Drives an ArcherSpawner frame by frame and checks when it spawns, how many archers it makes and
 * where they land. MakeSpawner builds the node, HandOver supplies the crowd limit and the size
 * query, and Run advances time while logging new archers. The query reads the fixture's own crowd
 * counter, so a test stages a recruit or a death by changing that number. The limit applies to
 * crowd members and neutral archers together, which is why most expectations are sums of the two.
 */
#include "support/EngineFixture.h"

#include "game/core/VeskUtility.h"
#include "game/crowd/ArcherSpawner.h"
#include "game/crowd/RandomDistributor.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <memory>
#include <vector>

using testsupport::EngineTest;

namespace {

/// Points along x, 3 apart, as distributor offsets.
std::vector<Vec3> Row(int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) points.push_back({3.0f * static_cast<float>(i), 0.0f, 1.0f});
    return points;
}

class ArcherSpawnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Spawners get only a raw pointer to this template, so the fixture keeps it alive for the
        // whole test.
        archer = std::make_unique<Template>("Archer", std::make_unique<SceneNode>("Archer"));
    }

    /// A spawner at `position` over a distributor holding exactly `points`, as a level has them.
    ArcherSpawner& MakeSpawner(std::vector<Vec3> points, Vec3 position = {}, float delay = 1.0f) {
        SceneNode& node = engine->CreateNode("ArcherSpawner");
        node.SetPosition(position);
        // The distributor goes on first, so it is there with its points by the time the spawner
        // joins the same node.
        node.AddComponent<RandomDistributor>().SetPoissonPoints3D(std::move(points));
        auto& spawner = node.AddComponent<ArcherSpawner>();
        spawner.SetArcherPrefab(archer.get());
        spawner.SetSpawnDelay(delay);
        return spawner;
    }

    /// What the crowd controller does on its first frame.
    void HandOver(ArcherSpawner& spawner, int maxCrowdSize) {
        spawner.maxCrowdSize = maxCrowdSize;
        // The lambda reads the counter at each call, so a change made between two frames is seen
        // by the spawner's next check.
        spawner.crowdSize = [this] { return crowd; };
    }

    std::vector<SceneNode*> Archers() const {
        std::vector<SceneNode*> found;
        volley::Scene& scene = engine->ActiveScene();
        // Only root nodes named exactly "Archer" count, so a spawned archer must have no parent,
        // and renaming one takes it off the list.
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i).Name() == "Archer") found.push_back(&scene.Root(i));
        return found;
    }

    /// Runs frames for `seconds`, noting the game time of each new archer.
    void Run(float seconds) {
        // Rounding keeps a quotient just below a whole number from losing a frame to truncation.
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            // The log grows only when more archers are listed than times noted, and it is not
            // reset by a new scene. If an archer drops off the list, the next spawn goes unlogged,
            // so tests that read the times keep all their archers listed.
            engine->Frame(FRAME);
            while (spawnTimes.size() < Archers().size()) spawnTimes.push_back(Time::GameTime());
        }
    }

    /// A neutral archer touched by the crowd: it joins and gives its spot back.
    void Recruit(ArcherSpawner& spawner, const SceneNode& neutral) {
        // One member more and one neutral fewer leave the sum unchanged. The node keeps its name,
        // so Archers() still lists it.
        ++crowd;
        spawner.ReturnPoint(neutral.Position());
    }

    int crowd = 1;
    std::unique_ptr<Template> archer;
    std::vector<float> spawnTimes;
};

TEST_F(ArcherSpawnerTest, NeutralArchersFillTheRoomTheCrowdLeaves) {
    struct Case {
        const char* name;
        int maxCrowdSize;
        int points;
        bool bFirstMemberJoined; // its ReturnPoint also adds its spot to the free points
        // With a limit of 5 and a crowd of 1 there is room for 4. If the first member has not
        // joined, it also counts as a neutral and the room shrinks to 3. With 2 points, its
        // returned spot makes a third.
        size_t onField;
    };
    const Case cases[] = {
        {"a crowd of one leaves room for M - 1", 5, 10, true, 4},
        {"fewer points than room: as many as there are", 5, 2, true, 3},
        {"before the first member joins it still counts as neutral", 5, 10, false, 3},
        {"a crowd limit of one leaves no room", 1, 10, true, 0},
        {"no points at all", 5, 0, false, 0},
    };
    for (const Case& c : cases) {
        engine->NewScene(c.name);
        crowd = 1;
        ArcherSpawner& spawner = MakeSpawner(Row(c.points), {}, 0.25f);
        HandOver(spawner, c.maxCrowdSize);
        if (c.bFirstMemberJoined) spawner.ReturnPoint({-5, 0, -5});
        // Four seconds hold about 16 delays of 0.25 s, so the limit or the points end the
        // spawning, not the time.
        Run(4.0f);
        EXPECT_EQ(Archers().size(), c.onField) << c.name;
        // Without a ReturnPoint the count is one above the archers on the field: 3 spawned give 4,
        // and with the crowd of 1 that is the limit of 5.
        EXPECT_EQ(spawner.NeutralArcherCount(), static_cast<int>(c.onField) + (c.bFirstMemberJoined ? 0 : 1)) << c.name;
    }
}

TEST_F(ArcherSpawnerTest, WaitsForTheCrowdSizeQueryInsteadOfFailing) {
    ArcherSpawner& spawner = MakeSpawner(Row(4));
    spawner.maxCrowdSize = 50; // the limit is there, the query not yet
    Run(2.0f);
    EXPECT_TRUE(Archers().empty());
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
    EXPECT_EQ(spawner.ShuffledSpawnPoints().size(), 4u) << "no point used up while waiting";

    spawner.crowdSize = [this] { return crowd; };
    Run(FRAME);
    EXPECT_EQ(Archers().size(), 1u) << "the first archer comes as soon as there is room";
}

TEST_F(ArcherSpawnerTest, RecruitingAtTheLimitSpawnsNothingButADeathDoesAfterTheDelay) {
    ArcherSpawner& spawner = MakeSpawner(Row(10), {}, 1.0f);
    HandOver(spawner, 3);
    // Stands for the first member joining: the neutral count drops to 0, so exactly two archers
    // fit under the limit of 3.
    spawner.ReturnPoint({-5, 0, -5});
    Run(3.0f);
    ASSERT_EQ(spawnTimes.size(), 2u) << "crowd 1 + 2 neutrals reach the limit of 3";
    EXPECT_LE(spawnTimes[0], 1.5f * FRAME) << "the first frame already has room and a point";
    EXPECT_GE(spawnTimes[1] - spawnTimes[0], 1.0f);
    // Spawns happen on frame boundaries, so the gap may exceed the delay by up to a frame; the
    // extra half frame absorbs rounding.
    EXPECT_LT(spawnTimes[1] - spawnTimes[0], 1.0f + 1.5f * FRAME);

    Recruit(spawner, *Archers()[0]);
    Run(3.0f);
    EXPECT_EQ(spawnTimes.size(), 2u) << "one neutral fewer, one member more: still full";

    // The crowd falls from 2 to 1 and one neutral is left, so the sum of 2 is below the limit of 3
    // again.
    --crowd; // a member dies and leaves the crowd at once
    Run(FRAME);
    ASSERT_EQ(spawnTimes.size(), 3u) << "the delay has long passed: the gap is filled at the next check";

    --crowd; // another death right after that spawn
    Run(2.0f);
    ASSERT_EQ(spawnTimes.size(), 4u);
    EXPECT_GE(spawnTimes[3] - spawnTimes[2], 1.0f) << "never sooner than spawnDelay after the previous spawn";
}

TEST_F(ArcherSpawnerTest, WithNoFreePointsItWaitsForAReturnedSpotAndReusesIt) {
    ArcherSpawner& spawner = MakeSpawner(Row(2), {0, 0, 0}, 0.25f);
    HandOver(spawner, 10);
    Run(3.0f);
    ASSERT_EQ(Archers().size(), 2u);
    EXPECT_TRUE(spawner.ShuffledSpawnPoints().empty());

    SceneNode& recruit = *Archers()[0];
    recruit.SetPosition({40, 0, 7}); // it walked off its spot before it was touched
    Recruit(spawner, recruit);
    // The spot is kept relative to the spawner, so it travels with it.
    spawner.Node().SetPosition({5, 0, 0});
    // Renaming takes the recruit off the list, so a size of 2 again means the remaining neutral
    // and one new archer.
    recruit.SetName("Member");
    Run(1.0f);
    ASSERT_EQ(Archers().size(), 2u);
    // The spot was returned at (40, 0, 7) with the spawner at the origin; after the spawner moved
    // by 5 along x it lies at (45, 0, 7).
    EXPECT_EQ(Archers()[1]->Position(), (Vec3{45, 0, 7}));
}

TEST_F(ArcherSpawnerTest, EveryRunUsesTheSameShuffledPointsTurnedOnlyAboutTheVertical) {
    std::vector<Vec3> points = Row(6);
    std::vector<Vec3> expected = points;
    // The seed must match the one the spawner shuffles with, or the positions below come in
    // another order.
    VeskUtility::ShuffleArray(expected, 1);
    const Vec3 origin{10, 0, 20};

    for (int run = 0; run < 2; ++run) {
        engine->NewScene("level");
        // Other draws from the shared source must not change the order.
        for (int i = 0; i < run * 13; ++i) engine->GetRandom().Value();
        ArcherSpawner& spawner = MakeSpawner(points, origin, 0.1f);
        HandOver(spawner, 100);
        Run(2.0f);
        const std::vector<SceneNode*> archers = Archers();
        ASSERT_EQ(archers.size(), expected.size()) << "run " << run;
        for (size_t i = 0; i < archers.size(); ++i) {
            EXPECT_EQ(archers[i]->Position(), expected[i] + origin) << "run " << run << " archer " << i;
            EXPECT_EQ(archers[i]->Parent(), nullptr);
            const Quat rotation = archers[i]->Rotation();
            // A turn about the vertical leaves the up vector as it is; a tilt would move it.
            EXPECT_EQ(rotation * Vec3::Up(), Vec3::Up()) << "archer " << i;
            const Vec3 forward = rotation * Vec3{0, 0, 1};
            // Taking x before z gives the heading about y, with 0 along positive z.
            const float degrees = std::atan2(forward.x, forward.z) * volley::RAD2DEG;
            EXPECT_NEAR(degrees, std::round(degrees), 1e-3f) << "whole degrees, archer " << i;
        }
    }
}

TEST_F(ArcherSpawnerTest, DeactivatingTheSpawnerEndsSpawningForGood) {
    ArcherSpawner& spawner = MakeSpawner(Row(10), {}, 0.25f);
    HandOver(spawner, 50);
    // Shorter than the delay of 0.25 s, so just the immediate first archer appears.
    Run(0.1f);
    ASSERT_EQ(Archers().size(), 1u);
    spawner.Node().SetActive(false);
    Run(0.5f);
    spawner.Node().SetActive(true);
    // Room, points and eight delays' worth of time are all available here, so only the earlier
    // deactivation can hold the count at 1.
    Run(2.0f);
    EXPECT_EQ(Archers().size(), 1u);
}

TEST_F(ArcherSpawnerTest, WithoutADistributorItReportsTheSetupAndSpawnsNothing) {
    auto& spawner = engine->CreateNode("ArcherSpawner").AddComponent<ArcherSpawner>();
    spawner.SetArcherPrefab(archer.get());
    HandOver(spawner, 50);
    Run(1.0f);
    EXPECT_TRUE(Archers().empty());
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "needs a RandomDistributor"));
}

} // namespace
