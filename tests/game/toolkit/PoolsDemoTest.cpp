#include "support/EngineFixture.h"

#include "game/toolkit/PoolObject.h"
#include "game/toolkit/SpawnerExample.h"

#include <cmath>

using testsupport::EngineTest;

namespace {

class PoolsDemoTest : public EngineTest {};

TEST_F(PoolsDemoTest, TheDemonstrationKeepsPullingAndStopsMakingOnceItsObjectsComeBack) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    ASSERT_TRUE(engine->LoadSceneFile("scenes/demos/Pools.json"));
    Frames(180);
    const auto& cubes = *SpawnerExample::CubePool();
    const auto& spheres = *SpawnerExample::SpherePool();
    const int cubesMade = cubes.CreatedCount();
    const int spheresMade = spheres.CreatedCount();
    EXPECT_GT(spheresMade, 1);
    EXPECT_GT(engine->FindAll<SO::ObjectPoolButBetter::PoolObject>().size(), 4u) << "objects in the air";
    Frames(180);
    EXPECT_EQ(cubes.CreatedCount(), cubesMade) << "pulls go on, and the returns keep up with them";
    EXPECT_EQ(spheres.CreatedCount(), spheresMade);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(PoolsDemoTest, TheSwayMovesAsSmoothlyTwelveHoursIntoARun) {
    // The sway's period is 3 s; 43 200 s is a whole number of periods, so both frames below
    // should move the spawner alike. With game time as a float the later one moved by a
    // step of its 4 ms rounding instead of the frame's 16.7 ms.
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    ASSERT_TRUE(engine->LoadSceneFile("scenes/demos/Pools.json"));
    volley::SceneNode* spawner = engine->ActiveScene().Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    auto moveOverOneFrame = [&](double at) {
        engine->GetTime().time = at;
        Frames(1);
        const float before = spawner->Position().x;
        Frames(1);
        return spawner->Position().x - before;
    };
    const float early = moveOverOneFrame(0.5);
    const float late = moveOverOneFrame(43200.5);
    EXPECT_NEAR(late, early, std::fabs(early) * 0.01f);
}

} // namespace
