/*
 * Checks a pool that hands out instances of a template and queues returned ones by name. A new
 * instance is renamed after its template, and that name leads it back to the right queue; a
 * returned object waits inactive, and the one that has waited longest goes out first. The pool
 * also keeps a static Instance, which the first pool created holds until it is destroyed.
 */
#include "support/EngineFixture.h"

#include "PoolTemplates.h"

#include "game/toolkit/ObjectPool.h"

#include "engine/render/MeshRenderer.h"

#include <memory>

using testsupport::EngineTest;

namespace {

class ObjectPoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The root's own name differs from the template's, as a renamed instance would.
        crate = pooltest::MakeTemplate("Crate", [](SceneNode& root) {
            root.SetName("CrateRoot");
            root.AddComponent<volley::MeshRenderer>();
        }, {0, 1, 0});
        pool = &engine->CreateNode("Pool").AddComponent<ObjectPool>();
    }

    std::unique_ptr<Template> crate;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, ANewObjectTakesTheTemplatesNameAndComesBackUnderIt) {
    SceneNode& made = pool->GetGameObject(*crate);
    // Had the object kept its root's name, CrateRoot, it would be queued under that name and a
    // request for Crate would not find it.
    EXPECT_EQ(made.Name(), "Crate");
    EXPECT_TRUE(made.ActiveInHierarchy());
    EXPECT_EQ(made.Position(), (Vec3{0, 1, 0})) << "at the template's own place";

    pool->PoolGameObject(made);
    EXPECT_FALSE(made.ActiveSelf());
    EXPECT_EQ(pool->QueuedCount("Crate"), 1);
    EXPECT_EQ(&pool->GetGameObject(*crate), &made);
    EXPECT_TRUE(made.ActiveInHierarchy());
    EXPECT_NE(&pool->GetGameObject(*crate), &made) << "the queue is empty again: a new one";
}

TEST_F(ObjectPoolTest, TheOldestComesOutFirstAndNothingComesOutTwiceOrDead) {
    SceneNode& first = pool->GetGameObject(*crate);
    SceneNode& second = pool->GetGameObject(*crate);
    SceneNode& third = pool->GetGameObject(*crate);
    pool->PoolGameObject(first);
    pool->PoolGameObject(second);
    pool->PoolGameObject(second);
    pool->PoolGameObject(third);
    EXPECT_EQ(pool->QueuedCount("Crate"), 3) << "pooled twice, queued once";
    engine->Destroy(second);
    Frames(1);
    // A destroyed object no longer counts, although it was queued and not taken out: first and
    // third are what remains.
    EXPECT_EQ(pool->QueuedCount("Crate"), 2);

    EXPECT_EQ(&pool->GetGameObject(*crate), &first);
    EXPECT_EQ(&pool->GetGameObject(*crate), &third) << "the destroyed one is skipped";
}

TEST_F(ObjectPoolTest, TheFirstPoolCreatedIsTheInstanceUntilItIsDestroyed) {
    ObjectPool& later = engine->CreateNode("Later").AddComponent<ObjectPool>();
    // SetUp made `pool` before this test made `later`, so a newcomer leaves an existing instance
    // in place.
    EXPECT_EQ(ObjectPool::Instance.UnsafeGet(), pool);
    engine->Destroy(pool->Node());
    Frames(1);
    EXPECT_FALSE(ObjectPool::Instance) << "cleared, not handed to the later pool";
    EXPECT_NE(ObjectPool::Instance.UnsafeGet(), &later);
}

} // namespace
