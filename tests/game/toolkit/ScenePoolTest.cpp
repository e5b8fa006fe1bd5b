#include "support/EngineFixture.h"

#include "PoolTemplates.h"

#include "game/effects/ParticleController.h"
#include "game/toolkit/ScenePool.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

class ScenePoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The template has a child as well as components on its root, so that a reset has to go
        // down the tree. Gravity is off, so an instance stays where it was put.
        shot = pooltest::MakeTemplate("Shot", [](SceneNode& root) {
            root.AddComponent<volley::Rigidbody>().SetUseGravity(false);
            root.AddComponent<volley::SphereCollider>().SetRadius(0.3f);
            SceneNode& model = root.AddChild(std::make_unique<SceneNode>("Model"));
            model.SetLocalPosition({0, 0, 0.5f});
            model.AddComponent<volley::MeshRenderer>().SetSize({1, 1, 2});
        });
    }

    void TearDown() override {
        // The switch is static and outlasts a test, so it is turned on again here for those that
        // turn it off.
        ScenePool::bEnabled = true;
        EngineTest::TearDown();
    }

    /// A still sphere collider on its own node.
    SceneNode& Post(const std::string& name) {
        SceneNode& node = engine->CreateNode(name);
        node.AddComponent<volley::SphereCollider>().SetRadius(0.5f);
        return node;
    }

    // Keeps the order in which the physics world reports the colliders and does not sort it,
    // because that order is what the test compares.
    std::vector<std::string> NamesAround(Vec3 center) const {
        std::vector<std::string> names;
        for (const Ref<volley::Collider>& hit : engine->Physics().OverlapSphere(center, 1.0f)) names.push_back(hit->Node().Name());
        return names;
    }

    std::unique_ptr<Template> shot;
};

TEST_F(ScenePoolTest, AReusedInstanceComesBackAsItsTemplateHasItWithNewIdsAndTheLastPlace) {
    SceneNode& used = ScenePool::Spawn(*shot, {1, 0, 0}, Quat::Identity());
    // Everything play may change, and additions.
    used.SetName("renamed");
    used.SetLayer(5);
    used.GetComponent<volley::Rigidbody>()->SetVelocity({0, 0, 9});
    auto* collider = used.GetComponent<volley::SphereCollider>();
    collider->SetRadius(2.0f);
    collider->SetTrigger(true);
    collider->SetEnabled(false);
    SceneNode& model = used.Child(0);
    model.SetActive(false);
    model.SetLocalPosition({4, 4, 4});
    model.GetComponent<volley::MeshRenderer>()->SetSize({7, 7, 7});
    // Recorder is a component the pool cannot reset, but here it is an addition and not part of
    // the template. It is destroyed on the return, and the instance can still be pooled.
    used.AddComponent<Recorder>().label = "added";
    model.CreateChild("Extra");

    ScenePool::Release(used);
    EXPECT_TRUE(used.ActiveInHierarchy()) << "back only where a destroy would happen";
    Frames(1);
    EXPECT_FALSE(used.ActiveInHierarchy());
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "added:OnDestroy"), journal.end()) << "additions are destroyed";

    // Exists for its id. Ids grow with each new object, so a reused node with a higher one must
    // have been given it at the second spawn.
    SceneNode& before = engine->CreateNode("made before");
    // Counted while the instance is parked. The count of one more after the spawn shows that a
    // parked body is out of the physics world and that spawning brings it in again.
    const size_t bodies = engine->Physics().BodyCount();
    SceneNode& reused = ScenePool::Spawn(*shot, {0, 2, 0}, Quat::Euler(0, 90, 0));
    // Must hold before the rest is read, since `collider` and `model` were taken from the first
    // use and are expected to belong to this instance.
    ASSERT_EQ(&reused, &used);
    EXPECT_EQ(reused.Name(), "Shot");
    EXPECT_EQ(reused.Layer(), 0);
    EXPECT_EQ(reused.Position(), (Vec3{0, 2, 0}));
    EXPECT_TRUE(reused.ActiveInHierarchy());
    EXPECT_EQ(reused.SiblingIndex(), engine->ActiveScene().RootCount() - 1) << "the last root, as a fresh one";
    // The two are the template's Rigidbody and SphereCollider, so the added Recorder is gone.
    EXPECT_EQ(reused.ComponentCount(), 2u);
    EXPECT_EQ(reused.GetComponent<volley::Rigidbody>()->Velocity(), Vec3::Zero());
    EXPECT_EQ(engine->Physics().BodyCount(), bodies + 1);
    EXPECT_FLOAT_EQ(collider->Radius(), 0.3f);
    EXPECT_FALSE(collider->IsTrigger());
    EXPECT_TRUE(collider->IsActiveAndEnabled());
    EXPECT_TRUE(model.ActiveSelf());
    EXPECT_EQ(model.LocalPosition(), (Vec3{0, 0, 0.5f}));
    EXPECT_EQ(model.GetComponent<volley::MeshRenderer>()->Size(), (Vec3{1, 1, 2}));
    EXPECT_EQ(model.ChildCount(), 0u);
    // New ids, in a clone's order: node, its components, then its children.
    EXPECT_GT(reused.InstanceId(), before.InstanceId());
    EXPECT_LT(reused.InstanceId(), collider->InstanceId());
    EXPECT_LT(collider->InstanceId(), model.InstanceId());
    EXPECT_EQ(ScenePool::MadeCount(*shot), 1);
    EXPECT_EQ(ScenePool::HandedOutCount(*shot), 2);
}

TEST_F(ScenePoolTest, APooledChildAddedToAnInstanceIsParkedWithItAndServesAgain) {
    auto mark = pooltest::MakeTemplate("Mark", [](SceneNode& root) { root.AddComponent<volley::MeshRenderer>(); });
    // The parent is moved and turned, so a placement wrongly taken as local to it would end up
    // somewhere other than (2, 1, 0).
    SceneNode& used = ScenePool::Spawn(*shot, {2, 0, 0}, Quat::Euler(0, 90, 0));
    SceneNode& holder = used.Child(0);
    SceneNode& added = ScenePool::Spawn(*mark, {2, 1, 0}, Quat::Identity(), &holder);
    EXPECT_EQ(added.Parent(), &holder);
    EXPECT_EQ(added.SiblingIndex(), holder.ChildCount() - 1);
    EXPECT_TRUE(Vec3::Distance(added.Position(), Vec3{2, 1, 0}) < 1e-5f) << "a world placement, as Instantiate takes it";
    EXPECT_TRUE(added.ActiveInHierarchy());

    // Only the outer instance is released. The mark on its child has to find its own way to its
    // own pool, or the next user of the shot would get it along with the model.
    ScenePool::Release(used);
    Frames(1);
    EXPECT_EQ(holder.ChildCount(), 0u);
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 1);
    EXPECT_EQ(ScenePool::WaitingCount(*mark), 1) << "parked with the instance it rode on";
    EXPECT_EQ(&ScenePool::Spawn(*mark, {}, Quat::Identity()), &added);
    // The mark was parked from under `holder`, but a spawn without a parent puts it at the root.
    EXPECT_EQ(added.Parent(), nullptr);
}

TEST_F(ScenePoolTest, ReleasedInstancesLeaveThePhysicsWorldInTheOrderFreshOnesWould) {
    // Destroys are queued first, the release after: returning at once instead of in the queue's
    // order would leave the colliders in another order, and with it every later contact order.
    auto play = [&](bool bPools) {
        ScenePool::bEnabled = bPools;
        // A new scene for each run gives both the same empty start and a pool of their own.
        engine->NewScene(bPools ? "pooled" : "fresh");
        SceneNode& first = Post("first");
        SceneNode& released = ScenePool::Spawn(*shot, {}, Quat::Identity());
        Post("second");
        Post("third");
        // Both calls fall within one frame, so they are settled from the same queue in the order
        // they were made.
        DuringNextFrame([&] {
            engine->Destroy(first);
            ScenePool::Release(released);
        });
        Frames(2);
        return NamesAround({});
    };
    const std::vector<std::string> fresh = play(false);
    // The order fits a removal that moves the last collider into the gap. From first, released,
    // second, third, taking out `first` leaves third, released, second, and taking out `released`
    // leaves third, second. The other way round it would end as second, third.
    EXPECT_EQ(fresh, (std::vector<std::string>{"third", "second"}));
    EXPECT_EQ(play(true), fresh);
    // Shows that the second run really used the pool and did not match merely by destroying the
    // shot.
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 1);
}

TEST_F(ScenePoolTest, KindsItCannotResetAndSwitchedOffPoolsMakeAndDestroyAsUsual) {
    auto recorded = pooltest::MakeTemplate("Recorded", [](SceneNode& root) { root.AddComponent<Recorder>(); });
    SceneNode& first = ScenePool::Spawn(*recorded, {}, Quat::Identity());
    // A Ref turns false when its node is destroyed, so it can be asked afterwards, when the plain
    // reference must not be used.
    const Ref<SceneNode> firstRef = &first;
    ScenePool::Release(first);
    Frames(1);
    EXPECT_FALSE(firstRef) << "a component the pool cannot reset: destroyed";
    EXPECT_EQ(ScenePool::HandedOutCount(*recorded), 0);

    SceneNode& pooled = ScenePool::Spawn(*shot, {}, Quat::Identity());
    ScenePool::bEnabled = false;
    // The switch decides what Spawn does. Release goes by where the instance came from, so of the
    // two released below one is destroyed and the other parked.
    const Ref<SceneNode> plain = &ScenePool::Spawn(*shot, {}, Quat::Identity());
    ScenePool::Release(*plain);
    ScenePool::Release(pooled);
    Frames(1);
    EXPECT_FALSE(plain) << "switched off: made and destroyed";
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 1) << "what came from the pool still goes back";
}

TEST_F(ScenePoolTest, NothingGoesBackIntoADyingSceneOrFromADestroyedNode) {
    SceneNode& destroyed = ScenePool::Spawn(*shot, {}, Quat::Identity());
    const Ref<SceneNode> destroyedRef = &destroyed;
    // The return is due in a second, but the node is destroyed in this same frame, and the return
    // must be dropped with it.
    ScenePool::Release(destroyed, 1.0f);
    engine->Destroy(destroyed);
    Frames(1);
    EXPECT_FALSE(destroyedRef) << "destroyed with its pending return";
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 0);

    SceneNode& pending = ScenePool::Spawn(*shot, {}, Quat::Identity());
    ScenePool::Release(pending, 1.0f);
    // This one is still out when the scene ends, so the change of scene meets both a pending
    // return and an instance in use.
    ScenePool::Spawn(*shot, {}, Quat::Identity());
    engine->NewScene("next"); // the pending return's ticket is destroyed with the scene
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 0);
    SceneNode& fresh = ScenePool::Spawn(*shot, {}, Quat::Identity());
    EXPECT_EQ(fresh.OwnerScene(), &engine->ActiveScene());
    EXPECT_EQ(ScenePool::MadeCount(*shot), 1) << "each scene has its own pool";
    // 70 frames are more than a second, long enough for the return left pending in the old scene
    // to come due if it had survived.
    Frames(70);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(ScenePoolTest, ReleasingAWaitingInstanceAgainLeavesItWaiting) {
    // A Ref reads empty once its node is destroyed, where an address can be reused by the next
    // allocation and so pass for the same instance.
    const Ref<SceneNode> used = &ScenePool::Spawn(*shot, {}, Quat::Identity());
    ScenePool::Release(*used);
    Frames(1);
    ASSERT_EQ(ScenePool::WaitingCount(*shot), 1);
    ScenePool::Release(*used);
    Frames(1);
    ASSERT_TRUE(used) << "a second release of a waiting instance destroys nothing";
    EXPECT_EQ(ScenePool::WaitingCount(*shot), 1);
    const Ref<SceneNode> again = &ScenePool::Spawn(*shot, {}, Quat::Identity());
    EXPECT_EQ(again, used);
    EXPECT_TRUE(used->ActiveInHierarchy());
    EXPECT_EQ(ScenePool::MadeCount(*shot), 1);
    EXPECT_EQ(ScenePool::HandedOutCount(*shot), 2);
}

TEST_F(ScenePoolTest, AnEffectGoesBackWhenItsControllerGoesAndComesBackQuiet) {
    auto spark = pooltest::MakeTemplate("Spark", [](SceneNode& root) {
        auto& system = root.AddComponent<volley::ParticleSystem>();
        // The effect does not start by itself, so whether it is quiet after reuse depends on the
        // reset alone.
        system.playOnAwake = false;
        system.looping = false;
        system.duration = 0.1f;
        system.burstCount = 5;
        system.startLifetime = volley::MinMaxFloat::Constant(0.3f);
    });
    SceneNode& effect = ScenePool::Spawn(*spark, {}, Quat::Identity());
    effect.GetComponent<volley::ParticleSystem>()->Play(true);
    // Added to the instance and not to the template, so it is gone when the effect is parked and
    // has to be added anew for each use.
    effect.AddComponent<ParticleController>();
    Frames(2);
    EXPECT_GT(effect.GetComponent<volley::ParticleSystem>()->ParticleCount(), 0);
    Frames(30); // 0.3 s of particles and the 0.1 s margin
    EXPECT_FALSE(effect.ActiveInHierarchy());
    EXPECT_EQ(ScenePool::WaitingCount(*spark), 1);
    EXPECT_EQ(effect.GetComponent<ParticleController>(), nullptr) << "the controller went in the effect's place";

    SceneNode& again = ScenePool::Spawn(*spark, {}, Quat::Identity());
    ASSERT_EQ(&again, &effect);
    const volley::ParticleSystem& system = *again.GetComponent<volley::ParticleSystem>();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_EQ(again.ComponentCount(), 1u);
}

TEST_F(ScenePoolTest, AFigureIsRecycledAndComesBackWithoutItsFlash) {
    auto arrow = pooltest::MakeTemplate("Dart", [](SceneNode& root) {
        root.AddComponent<volley::SkinnedMeshRenderer>().SetKind(volley::FigureKind::FK_Arrow);
    });
    SceneNode& used = ScenePool::Spawn(*arrow, {}, Quat::Identity());
    // The flash belongs to one use and must be cleared, while the figure's kind comes from the
    // template and must stay.
    used.GetComponent<volley::SkinnedMeshRenderer>()->SetFlash(1.0f);
    ScenePool::Release(used);
    Frames(1);
    EXPECT_EQ(ScenePool::WaitingCount(*arrow), 1);
    SceneNode& again = ScenePool::Spawn(*arrow, {}, Quat::Identity());
    ASSERT_EQ(&again, &used);
    EXPECT_EQ(again.GetComponent<volley::SkinnedMeshRenderer>()->Flash(), 0.0f);
    EXPECT_EQ(again.GetComponent<volley::SkinnedMeshRenderer>()->Kind(), volley::FigureKind::FK_Arrow);
}

} // namespace
