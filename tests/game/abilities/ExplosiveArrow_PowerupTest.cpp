/*
 * Checks the explosive arrow pickup on the fixture's level: what a touch sets off, and how its
 * model turns while it waits. A touch grants the ability to the crowd, hands the pickup's point
 * back to the spawner, hides the model and removes the node at the end of the frame. The tests
 * dispatch that touch by hand, and use game time to look at the model in set phases of its endless
 * rest and turn.
 */
#include "game/abilities/AbilityFixture.h"

#include "game/abilities/ExplosiveArrow_Powerup.h"
#include "game/abilities/PowerUpSpawner.h"
#include "game/core/GameManager.h"
#include "game/crowd/RandomDistributor.h"

#include "engine/physics/SphereCollider.h"

using abilitytest::AbilityLevelTest;

namespace {

class PowerupTest : public AbilityLevelTest {
protected:
    void SetUp() override {
        AbilityLevelTest::SetUp();
        // Written after the base SetUp has made the engine, which works because a template is
        // asked for only later, in SpawnPickup. One cycle of its model lasts 1 second of rest plus
        // 0.5 of turning.
        temp.Write("assets/templates/Pickup.json", R"({"name": "Pickup", "components": [
            {"type": "SphereCollider", "radius": 1},
            {"type": "ExplosiveArrow_Powerup", "crowAbilitySO": "Boom", "rotationAxis": [0, 0, 1],
             "rotationAmount": 370, "rotationDuration": 0.5, "rotationDelay": 1}],
            "children": [{"name": "Model"}]})");
    }
    SceneNode& SpawnPickup(Vec3 at) {
        return engine->Instantiate(engine->Assets().LoadTemplate("Pickup"), at, Quat::Identity());
    }
    // The node has a collider and no crowd component, so it stands for a touch by something
    // outside the crowd.
    SceneNode& Toucher() {
        SceneNode& node = engine->CreateNode("a stray rock");
        node.AddComponent<volley::SphereCollider>();
        return node;
    }
};

TEST_F(PowerupTest, AnyTouchGrantsTheCrowdItsAbilityReturnsThePointAndRemovesThePickup) {
    SceneNode& spawnerNode = engine->CreateNode("PowerUpSpawner");
    // With no points of its own the spawner makes no pickups, and its queue can later hold only
    // the point this pickup returns.
    spawnerNode.AddComponent<RandomDistributor>().SetPoissonPoints3D({});
    PowerUpSpawner& spawner = spawnerNode.AddComponent<PowerUpSpawner>();
    SceneNode& pickup = SpawnPickup({4, 2, 6});
    EXPECT_TRUE(pickup.GetComponent<volley::Collider>()->IsTrigger());
    Frames(2);
    const Ref<SceneNode> alive = &pickup;
    SceneNode& model = pickup.Child(0);

    engine->DispatchTriggerEnter(pickup, *Toucher().GetComponent<volley::Collider>());
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 1u) << "not only crowd members collect";
    EXPECT_EQ(CrowdCharacter::abilitiesList[0].UnsafeGet(), &Boom());
    EXPECT_TRUE(Find("RangeHelper/Ability effect").ActiveSelf());
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Warning, "ABILITY START"));
    EXPECT_FALSE(model.ActiveSelf());
    EXPECT_FALSE(pickup.GetComponent<volley::Collider>()->Enabled());
    ASSERT_EQ(spawner.ShuffledPointsQ().size(), 1u);
    // The pickup stood at (4, 2, 6) and the spawner is at the origin, so taking off the spawn
    // height of 2 gives (4, 0, 6).
    EXPECT_EQ(spawner.ShuffledPointsQ().front(), (Vec3{4, 0, 6}));
    EXPECT_EQ(spawner.SpawnedPowerUpCnt(), -1) << "this pickup was not the spawner's own";
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(PowerupTest, WithoutACrowdControllerThePickupIsStillConsumed) {
    // Only the game manager's node goes. The leader and its CrowdController stay in the scene, so
    // the empty list below shows that the grant depends on the game manager.
    engine->Destroy(*GameManager::instance->Node().Root());
    Frames(1);
    SceneNode& pickup = SpawnPickup({10, 2, 10});
    Frames(2);
    const Ref<SceneNode> alive = &pickup;
    engine->DispatchTriggerEnter(pickup, *Toucher().GetComponent<volley::Collider>());
    Frames(1);
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty());
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Warning, "ABILITY START"));
    EXPECT_FALSE(alive);
}

TEST_F(PowerupTest, TheModelRestsThenTurnsThroughEveryDegreeAndStartsAgain) {
    SceneNode& pickup = SpawnPickup({10, 2, 10});
    SceneNode& model = pickup.Child(0);
    const float start = Time::GameTime();
    RunUntil(start, 0.9f);
    EXPECT_NEAR(Quat::Angle(model.LocalRotation(), Quat::Identity()), 0.0f, 1e-3f) << "at rest through the delay";
    // The turn runs from 1.0 to 1.5 seconds, so 1.3 is 60 percent through it: at an even pace 222
    // of the 370 degrees, which is 138 away from rest.
    RunUntil(start, 1.3f);
    // 370 degrees turned in full: mid-turn it stands far round, not within 10 degrees of rest.
    EXPECT_GT(Quat::Angle(model.LocalRotation(), Quat::Identity()), 20.0f);
    RunUntil(start, 1.6f);
    // A turn of 370 degrees would end 10 degrees past rest, so this also shows that the model is
    // put back to its start.
    EXPECT_NEAR(Quat::Angle(model.LocalRotation(), Quat::Identity()), 0.0f, 1e-2f)
        << "back at rest once the turn is over";
    RunUntil(start, 2.0f);
    EXPECT_NEAR(Quat::Angle(model.LocalRotation(), Quat::Identity()), 0.0f, 1e-2f) << "waiting again";
    // The second rest lasts from 1.5 to 2.5 seconds, so 2.8 is the same point of the second turn
    // as 1.3 was of the first.
    RunUntil(start, 2.8f);
    EXPECT_GT(Quat::Angle(model.LocalRotation(), Quat::Identity()), 20.0f) << "the second turn";

    engine->DispatchTriggerEnter(pickup, *Toucher().GetComponent<volley::Collider>());
    const Quat stopped = model.LocalRotation();
    // Taken out of the pickup, which goes at the end of the frame, so that it can be looked at.
    model.SetParent(nullptr, false);
    // The touch switched the model off, so it is turned on again. Otherwise an inactive node, and
    // not a stopped turn, could explain why it no longer moves.
    model.SetActive(true);
    const Ref<SceneNode> kept = &model;
    Frames(3);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Quat::ExactlyEquals(model.LocalRotation(), stopped)) << "stopped where it was, neither run on nor completed";
}

TEST_F(PowerupTest, TheEndlessTurnEndsWithThePickupAndItsLevel) {
    SpawnPickup({10, 2, 10});
    Frames(2);
    // The count has to be one before the level goes, or the zero at the end would prove nothing.
    ASSERT_EQ(engine->Tweens().ActiveCount(), 1u) << "the turn, made on the first frame";
    engine->LoadScene(0); // the level ends with the pickup still standing
    Frames(2);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u) << "nothing of the last level turns on";
}

} // namespace
