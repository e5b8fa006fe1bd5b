/*
 * Checks the spawner example and its two pools through button presses: the primary button pulls a
 * cube, the secondary one a sphere. The pools are made when the spawner is enabled and are reached
 * through static functions, so enabling it again replaces them. An object goes back by having its
 * node deactivated, and what happens then depends on whether its pool is still the current one.
 */
#include "support/EngineFixture.h"

#include "PoolTemplates.h"

#include "game/toolkit/PoolObject.h"
#include "game/toolkit/SpawnerExample.h"

#include "engine/physics/Rigidbody.h"

#include <memory>

using testsupport::EngineTest;
using SO::ObjectPoolButBetter::PoolObject;

namespace {

class SpawnerExampleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Shared by both templates, which therefore differ in name alone. The Rigidbody is there
        // to show that a pulled object is at rest.
        auto body = [](SceneNode& root) {
            root.AddComponent<volley::Rigidbody>().SetUseGravity(false);
            root.AddComponent<PoolObject>();
        };
        cube = pooltest::MakeTemplate("Cube", body);
        sphere = pooltest::MakeTemplate("Sphere", body);
    }

    SpawnerExample& MakeSpawner(Template* cubeTemplate, Template* sphereTemplate, int number) {
        SceneNode& node = engine->CreateNode("Spawner");
        // Inactive while it is being set up, because enabling the spawner makes the pools. The
        // templates and the number have to be in place by then.
        node.SetActive(false);
        node.SetPosition({0, 5, 2});
        SpawnerExample& spawner = node.AddComponent<SpawnerExample>();
        spawner.SetPrefabs(cubeTemplate, sphereTemplate);
        spawner.SetNumber(number);
        node.SetActive(true);
        return spawner;
    }

    std::unique_ptr<Template> cube;
    std::unique_ptr<Template> sphere;
};

TEST_F(SpawnerExampleTest, APressPullsACubeAndTheOtherButtonASphereAtRestAtTheSpawner) {
    MakeSpawner(cube.get(), sphere.get(), 2);
    ASSERT_NE(SpawnerExample::CubePool(), nullptr);
    EXPECT_EQ(SpawnerExample::CubePool()->PooledCount(), 2) << "`number` cubes made ahead";
    EXPECT_EQ(SpawnerExample::SpherePool()->PooledCount(), 0);

    engine->GetInput().QueuePointerDown({100, 100});
    Frames(1);
    // FindAll returns one object although two cubes exist, so the one still waiting in the pool is
    // not counted.
    std::vector<PoolObject*> out = engine->FindAll<PoolObject>();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Node().Name(), "Cube");
    EXPECT_EQ(out[0]->Node().Position(), (Vec3{0, 5, 2}));
    EXPECT_EQ(SpawnerExample::CubePool()->CreatedCount(), 2) << "taken from the ones made ahead";

    // Thrown, put back, pulled again: it stands still.
    out[0]->GetComponent<volley::Rigidbody>()->SetVelocity({3, 0, 0});
    // Deactivating the node is what returns the cube to its pool.
    out[0]->Node().SetActive(false);
    // The button has to come up first, or the next down would not be a new press.
    engine->GetInput().QueuePointerUp({100, 100});
    Frames(1);
    engine->GetInput().QueuePointerDown({100, 100});
    engine->GetInput().QueueButtonDown(volley::PointerButton::PB_Secondary, {100, 100});
    Frames(1);
    out = engine->FindAll<PoolObject>();
    ASSERT_EQ(out.size(), 2u);
    for (PoolObject* object : out) {
        EXPECT_EQ(object->Node().Position(), (Vec3{0, 5, 2})) << object->Node().Name();
        EXPECT_EQ(object->GetComponent<volley::Rigidbody>()->Velocity(), Vec3::Zero()) << object->Node().Name();
    }
    // No spheres were made ahead, so this pull had to make one.
    EXPECT_EQ(SpawnerExample::SpherePool()->CreatedCount(), 1);
}

TEST_F(SpawnerExampleTest, EnablingAgainReplacesThePoolsAndOldObjectsDoNotReachTheOldOnes) {
    SpawnerExample& spawner = MakeSpawner(cube.get(), sphere.get(), 1);
    const Ref<SceneNode> old = &spawner.SpawnCube().Node();
    spawner.SetEnabled(false);
    spawner.SetEnabled(true);
    EXPECT_EQ(SpawnerExample::CubePool()->PooledCount(), 1) << "a new pool, with its own cube made ahead";
    // The cube comes from the pool that was replaced. It must not be added to the new one either,
    // whose count stays at 1 below.
    old->SetActive(false);
    Frames(1);
    EXPECT_FALSE(old) << "an object of a replaced pool is destroyed when it comes back";
    EXPECT_EQ(SpawnerExample::CubePool()->PooledCount(), 1);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(SpawnerExampleTest, AMissingTemplateIsAnErrorNamingTheSpawner) {
    // The cube template is valid, so the error can only be about the sphere's.
    MakeSpawner(cube.get(), nullptr, 0);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "SpawnerExample on Spawner: spherePrefab is not set"));
}

} // namespace
