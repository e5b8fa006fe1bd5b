#include "support/EngineFixture.h"

#include "game/toolkit/PoolObject.h"
#include "game/toolkit/SpawnerExample.h"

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

} // namespace
