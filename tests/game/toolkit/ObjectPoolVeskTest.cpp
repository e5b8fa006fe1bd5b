/*
 * Checks a typed pool that keeps returned objects on a stack, so the last one back is the next one
 * out. A pulled object goes home through ReturnToPool, through Push or simply by being
 * deactivated, and must land on the stack once whichever way it comes. The tests also cover the
 * lifetimes around it: objects outliving their pool, scenes ending while the pool lives on, and
 * templates that cannot be used.
 */
#include "support/EngineFixture.h"

#include "PoolTemplates.h"

#include "game/toolkit/ObjectPoolVesk.h"
#include "game/toolkit/PoolObject.h"

#include "engine/physics/Rigidbody.h"

#include <memory>
#include <stdexcept>

using testsupport::EngineTest;
using SO::ObjectPoolButBetter::PoolObject;
using Pool = ObjectPoolVesk<PoolObject>;

namespace {

class ObjectPoolVeskTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cube = pooltest::MakeTemplate("Cube", [](SceneNode& root) {
            root.AddComponent<volley::Rigidbody>();
            root.AddComponent<PoolObject>();
        }, {1, 2, 3});
    }

    std::unique_ptr<Template> cube;
};

TEST_F(ObjectPoolVeskTest, AnEmptyPoolMakesAnObjectEachTimeAndStacksWhatComesBack) {
    Pool pool(cube.get(), 0);
    PoolObject& first = pool.Pull();
    PoolObject& second = pool.Pull();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(pool.CreatedCount(), 2);
    EXPECT_EQ(first.Node().Position(), (Vec3{1, 2, 3})) << "made at the template's own place";
    EXPECT_EQ(pool.PooledCount(), 0);

    // No pool method is called here; the object's own deactivation tells the pool to take it back.
    first.Node().SetActive(false);
    EXPECT_EQ(pool.PooledCount(), 1) << "deactivating a pulled object returns it";
    second.Node().SetActive(false);
    EXPECT_EQ(pool.PooledCount(), 2);

    EXPECT_EQ(&pool.Pull(), &second) << "last in, first out";
    EXPECT_TRUE(second.Node().ActiveInHierarchy());
    EXPECT_EQ(&pool.Pull(Vec3{4, 0, 0}, Quat::Euler(0, 90, 0)), &first);
    EXPECT_EQ(first.Node().Position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(pool.CreatedCount(), 2) << "a pull from a filled stack makes nothing";
}

TEST_F(ObjectPoolVeskTest, PreCreatedObjectsWaitInactiveAndTheCallbacksSeeEachPullAndPush) {
    int pulls = 0, pushes = 0;
    Pool pool(cube.get(), [&](PoolObject&) { ++pulls; }, [&](PoolObject&) { ++pushes; }, 3);
    EXPECT_EQ(pool.PooledCount(), 3);
    // Objects made in advance count as created but reach neither callback, so pulls and pushes
    // tell just of objects that went out and came back.
    EXPECT_EQ(pool.CreatedCount(), 3);
    EXPECT_EQ(engine->FindAll<PoolObject>().size(), 0u) << "they wait inactive";
    EXPECT_EQ(pushes, 0) << "pre-creating is no return";

    SceneNode& node = pool.PullGameObject(Vec3{0, 5, 0});
    EXPECT_EQ(node.Position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(pulls, 1);
    node.SetActive(false);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(pool.PooledCount(), 3);
    EXPECT_EQ(pool.CreatedCount(), 3);
}

TEST_F(ObjectPoolVeskTest, AnObjectIsStackedOnceHoweverItComesBack) {
    Pool pool(cube.get(), 0);
    PoolObject& object = pool.Pull();
    // Push deactivates the object, whose deactivation returns it once more from inside Push.
    object.ReturnToPool();
    EXPECT_EQ(pool.PooledCount(), 1);
    EXPECT_FALSE(object.Node().ActiveSelf());
    // Three more returns of an object that is already waiting. A second entry for it would let two
    // callers pull the same object and both believe it theirs.
    object.ReturnToPool();
    pool.Push(object);
    object.Node().SetActive(false);
    EXPECT_EQ(pool.PooledCount(), 1) << "already on the stack";

    EXPECT_EQ(&pool.Pull(), &object);
    EXPECT_NE(&pool.Pull(), &object) << "handed out once, not twice";
}

TEST_F(ObjectPoolVeskTest, AnObjectThatOutlivesItsPoolNeverCallsBackIntoIt) {
    auto pool = std::make_unique<Pool>(cube.get(), 1);
    PoolObject& out = pool->Pull();
    // The one object made in advance went out as `out`, so this pull creates a second, which is
    // then put back to wait.
    PoolObject& waiting = pool->Pull();
    waiting.Node().SetActive(false);
    // These references turn empty when their node is destroyed, so they can still be asked after
    // the plain references have gone stale.
    const Ref<SceneNode> outNode = &out.Node();
    const Ref<SceneNode> waitingNode = &waiting.Node();

    pool.reset(); // as SpawnerExample does when it is enabled again
    out.Node().SetActive(false); // would reach the freed pool without the cut
    Frames(1);
    EXPECT_FALSE(outNode) << "nothing to go back to: destroyed";
    EXPECT_FALSE(waitingNode) << "what waited went with its pool";
}

TEST_F(ObjectPoolVeskTest, ObjectsDestroyedWithTheirSceneAreNeverHandedOut) {
    Pool pool(cube.get(), 2);
    PoolObject& out = pool.Pull();
    out.Node().SetName("out");
    engine->NewScene("next");
    // Of the two made in advance one was waiting and one was out. Ending the scene destroys both,
    // and the one that was out must not be stacked on its way.
    EXPECT_EQ(pool.PooledCount(), 0) << "the waiting ones died with the scene, and the one out was not stacked";

    PoolObject& fresh = pool.Pull();
    // Two made in advance and one new: with nothing alive on the stack the pull had to create, and
    // it did so in the scene now active.
    EXPECT_EQ(pool.CreatedCount(), 3);
    EXPECT_EQ(fresh.Node().OwnerScene(), &engine->ActiveScene());
    EXPECT_TRUE(fresh.Node().ActiveInHierarchy());
    Frames(1);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(ObjectPoolVeskTest, ATemplateWithoutTheComponentIsAClearError) {
    auto bare = pooltest::MakeTemplate("Bare", [](SceneNode& root) { root.AddComponent<volley::Rigidbody>(); });
    try {
        Pool pool(bare.get(), 1);
        FAIL() << "a pool of a template without the component";
    } catch (const std::runtime_error& error) {
        // The message names both the template and the missing component, which is what tells a
        // reader which asset to correct.
        EXPECT_NE(std::string(error.what()).find("template Bare has no"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("PoolObject"), std::string::npos) << error.what();
    }
    // Finding out that the component is missing takes a real instance, so the failing constructor
    // has to destroy that one too; the frame lets the destruction finish.
    Frames(1);
    EXPECT_EQ(engine->FindAll<volley::Rigidbody>().size(), 0u) << "the instance made to look is gone";

    // With nothing to make in advance the constructor does not need its template, so the lack of
    // one shows at the first Pull.
    Pool unset(Ref<Template>(), 0);
    EXPECT_THROW(unset.Pull(), std::runtime_error);
}

} // namespace
