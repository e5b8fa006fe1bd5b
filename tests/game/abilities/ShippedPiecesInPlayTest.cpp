// The shipped templates and data assets together in one small battlefield, loaded through the
// asset store and run frame by frame: enemies walk and fight through their own clips, a pickup
// arms the crowd's arrows, an explosive arrow kills and throws an enemy, a crate shatters and a
// shredder switches off what falls in.

#include "support/EngineFixture.h"

#include "game/abilities/CrowAbility_ExplosiveArrow.h"
#include "game/abilities/AbilityRegistry.h"
#include "game/abilities/ExplosiveArrow_Powerup.h"
#include "game/abilities/PowerUpSpawner.h"
#include "game/core/EventManager.h"
#include "game/crowd/CharacterTypeDefaults.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/effects/ParticleController.h"
#include "game/effects/ShatteredPieceController.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"

#include "engine/animation/AnimatorController.h"
#include "engine/data/AssetStore.h"
#include "engine/data/BuildSettings.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

using testsupport::EngineTest;
using volley::LogChannel;

namespace {

// Lanes kept apart so that nothing crosses by chance: the archer shoots along x = 12, the
// ranged enemy throws from x = 3 towards it, the melee enemy walks along x = -3, the pickups
// stand around x = -12 and the crate at x = -8.
const char* BATTLEFIELD = R"({"name": "Battlefield", "nodes": [
  {"name": "GameManager", "components": [{"type": "GameManager", "playerCrowd": "Crowd"}]},
  {"name": "CastleWall", "tag": "CastleWall", "position": [0, 1.5, -11],
   "components": [{"type": "HealthComponent", "maxHealth": 100}, {"type": "CastleWall"}]},
  {"name": "Leader", "position": [12, 0, -5], "components": [{"type": "CrowdController", "crowd": "Crowd",
     "rangeHelper": "RangeHelper", "crowdAreaHelper": "AreaHelper", "crowdMaterial": "materials/Crowd"}]},
  {"name": "RangeHelper", "position": [12, 0.05, 9], "components": [{"type": "MeshRenderer"}],
   "children": [{"name": "Idle effect", "active": false}, {"name": "Ability effect", "active": false}]},
  {"name": "AreaHelper", "position": [12, 0.05, -5], "components": [{"type": "MeshRenderer"}],
   "children": [{"name": "Ability effect", "active": false}]},
  {"name": "Crowd", "children": [{"template": "Archer", "name": "Archer", "position": [12, 0, -5]}]},
  {"name": "Ground", "position": [0, -1000.05, 0], "components": [{"type": "SphereCollider", "radius": 1000}]},
  {"name": "PowerUpSpawner", "position": [-12, 0, 12], "components": [
    {"type": "RandomDistributor", "sampleRegion": [4, 4], "radius": 1.5, "acceptanceRadius": 3, "rejectionSamples": 30, "seed": 7},
    {"type": "PowerUpSpawner", "powerUpPrefab": "PowerUpPickup", "maxSpawnCount": 0, "spawnDelay": 0.5, "yOffset": 1.2}]},
  {"template": "ShatteredObject", "name": "Crate", "position": [-8, 0, 0]},
  {"template": "Shredder", "name": "Shredder", "position": [-20, 0, -20]}
]})";

// Runs each test on a private copy of the shipped assets, so the battlefield scene can be added
// without touching the source folder. The scene is loaded once in SetUp; the tests then add
// enemies and stray bodies with Spawn and Ball and let game time pass with Seconds.
class ShippedPiecesInPlayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static and so outlives any one engine. Abilities left in it would break the
        // test that expects exactly one entry after a pickup.
        CrowdCharacter::abilitiesList.clear();
        const std::filesystem::path assets = temp.Path() / "assets";
        std::filesystem::copy(VOLLEY_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        nlohmann::json build = nlohmann::json::parse(std::ifstream(assets / "build.json"));
        // Replaces the shipped scene list with a single entry, which makes the battlefield the
        // scene that LoadScene(0) opens. Both files are written before MakeEngine is given the
        // folder.
        build["scenes"] = {"scenes/Battlefield.json"};
        temp.Write("assets/build.json", build.dump());
        temp.Write("assets/scenes/Battlefield.json", BATTLEFIELD);
        MakeEngine(assets);
        engine->LoadScene(0);
        // No joystick here: the leader stands still, so the crowd shoots.
        EventManager::PlayerStopMoving(true);
    }
    void TearDown() override {
        // Emptied while the engine still stands, so that no ability from this test's assets is
        // carried into the next one.
        CrowdCharacter::abilitiesList.clear();
        EngineTest::TearDown();
    }

    // Turns the enemy half round about the y axis, so it faces down z towards the wall at z = -11.
    // The template must have an EnemyCharacter on its root node, because the result of
    // GetComponent is dereferenced unchecked.
    EnemyCharacter& Spawn(const char* templateName, Vec3 at) {
        SceneNode& node = engine->Instantiate(engine->Assets().LoadTemplate(templateName), at, Quat::Euler(0, 180, 0));
        return *node.GetComponent<EnemyCharacter>();
    }
    /// A moving body on the default layer: what a stray object touching a trigger looks like.
    SceneNode& Ball(Vec3 at) {
        SceneNode& node = engine->CreateNode("Ball");
        // The node stays inactive while it is put together, so body and collider come into play at
        // once, already placed, kinematic and sized. Otherwise the ball could take part in the
        // scene half configured, for instance at the origin.
        node.SetActive(false);
        node.SetPosition(at);
        // Kinematic, so it hangs where it was put instead of falling away from the trigger it is
        // meant to touch.
        node.AddComponent<volley::Rigidbody>().SetKinematic(true);
        node.AddComponent<volley::SphereCollider>().SetRadius(0.3f);
        node.SetActive(true);
        return node;
    }
    // Advances game time in whole frames, so it can run past the requested time by up to one
    // frame. Tests should therefore leave slack rather than rely on an exact moment.
    void Seconds(float seconds) {
        const float until = Time::GameTime() + seconds;
        while (Time::GameTime() < until) engine->Frame(FRAME);
    }
    // Counts lines whose channel and full text both match; a line that merely contains the text
    // does not count.
    int LinesWith(LogChannel channel, std::string_view text) const {
        int count = 0;
        for (const auto& line : log->Lines()) count += line.channel == channel && line.text == text ? 1 : 0;
        return count;
    }
    // Gives the error checks a readable failure message; the result is empty when no error was
    // logged.
    std::string FirstError() const {
        for (const auto& line : log->Lines())
            if (line.channel == LogChannel::LC_Error) return line.text;
        return {};
    }
    // The path must name an existing node with a HealthComponent, since neither lookup is checked.
    HealthComponent& Health(const char* path) { return *engine->ActiveScene().Find(path)->GetComponent<HealthComponent>(); }
};

// Has two phases: the walk, ended by a change of state or by 30 seconds of game time so that a
// stuck enemy fails instead of hanging, and then a count of blows over a fixed stretch of time.
TEST_F(ShippedPiecesInPlayTest, AMeleeEnemyWalksToTheWallAndStrikesItAtItsOwnRhythm) {
    const CharacterTypeDefaults& type = engine->Assets().Load<CharacterTypeDefaults>("MeleeType");
    EnemyCharacter& melee = Spawn("MeleeEnemy", {-3, 0, 2});
    const float start = Time::GameTime();
    while (melee.EnemyState() == EEnemyCharacterState::EEC_Moving && Time::GameTime() < start + 30) engine->Frame(FRAME);
    ASSERT_EQ(melee.EnemyState(), EEnemyCharacterState::EEC_Attacking);
    // The way from z = 2 to the stopping line at z = -11 + 3 = -8 is 10 units. At a speed of 2,
    // for example, arriving within 5 seconds would mean it moved too fast.
    EXPECT_GT(Time::GameTime() - start, (2 - (-11 + 3.0f)) / type.MovementSpeed()) << "walked at its type's speed";
    // It stops at minDistToCastleWall, or earlier when its reach covers the wall from further out.
    const float reach = type.AttackRange() + 0.45f;
    // Movement goes in fixed steps, so the last one may carry the enemy a little past z = -8. The
    // extra 1e-3 absorbs rounding.
    EXPECT_GT(melee.Node().Position().z, -11 + 3.0f - type.MovementSpeed() * Time::FIXED_DELTA_TIME - 1e-3f)
        << "within one step of its stopping distance";
    // The far limit uses the larger of the two stopping distances and adds the ground covered
    // during one attack cooldown.
    EXPECT_LT(melee.Node().Position().z, -11 + std::max(3.0f, reach) + type.MovementSpeed() * type.AttackRate());

    // A blow per cooldown plus the clip up to its end event; two cooldowns at once would strike
    // about twice as often.
    const auto& clips = engine->Assets().Load<volley::AnimatorController>("animators/enemy");
    const volley::AnimatorState& clip = clips.State(clips.FindState("AttackMelee"));
    float clipToEnd = 0.0f;
    // Leaves clipToEnd at 0 when the clip has no such event, which the assertion below turns into
    // a clear failure.
    for (const volley::AnimationEvent& event : clip.events)
        if (event.function == "AnimAttackEnd") clipToEnd = event.time;
    ASSERT_GT(clipToEnd, 0.0f) << "the melee clip raises AnimAttackEnd";
    // With a cooldown of 1 s and the end event at 0.5 s, for example, a blow would fall every 1.5
    // s.
    const float period = type.AttackRate() + clipToEnd;
    const float wallBefore = Health("CastleWall").CurrentHealth();
    // The window opens at an arbitrary point of the rhythm, so six periods may hold one blow more
    // or fewer than six. Hence the limits of 5 and 7, which a doubled rate of about 12 would
    // break.
    Seconds(6 * period);
    const float dealt = wallBefore - Health("CastleWall").CurrentHealth();
    // A remainder of 0 means the damage is a whole number of blows. No damage at all would also
    // pass here, so the lower limit on the next line is needed as well.
    EXPECT_FLOAT_EQ(std::fmod(dealt, type.AttackPower()), 0.0f) << "the type's power per blow";
    EXPECT_GE(dealt / type.AttackPower(), 5.0f);
    EXPECT_LE(dealt / type.AttackPower(), 7.0f);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0) << FirstError();
}

// The enemy starts 19 units up the z axis from the archer and 9 to its side, and has to close in
// before it can throw.
TEST_F(ShippedPiecesInPlayTest, ARangedEnemyThrowsAtTheCrowdsArcherWhenItComesInRange) {
    const CharacterTypeDefaults& type = engine->Assets().Load<CharacterTypeDefaults>("RangedType");
    EnemyCharacter& ranged = Spawn("RangedEnemy", {3, 0, 14});
    Seconds(1);
    HealthComponent& archer = *engine->ActiveScene().Find("Crowd")->Child(0).GetComponent<HealthComponent>();
    // The layer shows that the crowd has accepted the archer; it is checked before waiting for a
    // throw at it.
    ASSERT_EQ(archer.Node().Layer(), engine->Build().NameToLayer("Crowd")) << "taken into the crowd";
    const float full = archer.MaxHealth();
    // The loop below keeps reading the archer's health through a plain reference, so the archer
    // has to outlive the first hit.
    ASSERT_GT(full, type.AttackPower()) << "the archer survives one throw";
    const float start = Time::GameTime();
    while (archer.CurrentHealth() == full && Time::GameTime() < start + 30) engine->Frame(FRAME);
    // The loop ends on the first frame with changed health, so the loss must equal exactly one
    // throw. If time runs out, the loss is 0 and this fails.
    EXPECT_FLOAT_EQ(full - archer.CurrentHealth(), type.AttackPower()) << "a throw reached the archer";
    EXPECT_GE(LinesWith(LogChannel::LC_Info, "ENEMY ATTACK:: DISTANCE"), 1);
    // Uses the z gap alone, which is never larger than the full distance and therefore has to lie
    // within range too. The slack is the ground covered during one cooldown.
    EXPECT_LE(ranged.Node().Position().z - archer.Node().Position().z, type.AttackRange() + type.MovementSpeed() * type.AttackRate())
        << "it walked into range before throwing";
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0) << FirstError();
}

// Follows one ability through its whole life in a single run: pickup, armed arrow, explosion,
// death and the next pickup. The stages build on each other, since the ability collected first is
// the one put on the hand-made arrow later.
TEST_F(ShippedPiecesInPlayTest, APickupArmsTheArrowsAndAnExplosiveArrowKillsAndThrowsAnEnemy) {
    // The scene's spawnDelay is 0.5 s, so one second leaves room for the first pickup to appear.
    Seconds(1);
    const std::vector<ExplosiveArrow_Powerup*> standing = engine->FindAll<ExplosiveArrow_Powerup>();
    ASSERT_EQ(standing.size(), 1u) << "maxSpawnCount 0 lets one pickup stand";
    // Copied by value, because the position is needed after the pickup may have been collected.
    const Vec3 spot = standing[0]->Node().Position();
    EXPECT_NEAR(spot.y, 1.2f, 1e-4f) << "yOffset above the field";

    Ball(spot);
    // Contact is only noticed while frames run, so the ball needs a few of them to set off the
    // pickup.
    Seconds(0.1f);
    EXPECT_EQ(LinesWith(LogChannel::LC_Warning, "ABILITY START"), 1);
    // Has to stop the test on failure, because entry 0 is read here and again when the arrow is
    // armed.
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 1u);
    EXPECT_EQ(CrowdCharacter::abilitiesList[0]->AbilityName(), "CrowAbility_ExplosiveArrow");
    // The scene file starts this node inactive, so the collected ability must have switched it on.
    EXPECT_TRUE(engine->ActiveScene().Find("RangeHelper/Ability effect")->ActiveSelf());

    // The archer keeps shooting; its next arrow carries the ability and wears its model.
    CrowAbility_ExplosiveArrow* armed = nullptr;
    // Looks after every frame and stops at the first armed arrow, which would otherwise fly on and
    // might be gone before its model is examined. The cap of 120 frames keeps a missing arrow from
    // looping forever.
    for (int i = 0; i < 120 && !armed; ++i) {
        engine->Frame(FRAME);
        armed = engine->FindFirst<CrowAbility_ExplosiveArrow>();
    }
    ASSERT_NE(armed, nullptr);
    // Held as a Ref, not a plain reference, so the assertion after the next frame can tell whether
    // the model still exists.
    const Ref<SceneNode> arrowModel = armed->Node().FindChild("Model");
    Frames(1);
    ASSERT_TRUE(arrowModel);
    EXPECT_FALSE(arrowModel->FindChild("Shaft")->ActiveSelf()) << "the plain model is off";
    EXPECT_NE(arrowModel->FindChild("ExplosiveArrowModel"), nullptr);

    // An explosive arrow landing by a melee enemy (30 hit points; 40 from the blast).
    EnemyCharacter& melee = Spawn("MeleeEnemy", {-3, 0, 6});
    Seconds(0.5f);
    // The aim is fixed at this spot while the enemy walks on; the blast only has to reach it, not
    // the arrow itself.
    const Vec3 target = melee.Node().Position();
    // Starts 6 units lower in z and 1.4 up, and is aimed 0.5 above the ground. With the enemy at z
    // = 5 it flies from (-3, 1.4, -1) to (-3, 0.5, 5), in a lane away from the archer's shots at x
    // = 12.
    SceneNode& arrow = engine->Instantiate(engine->Assets().LoadTemplate("Arrow"), target + Vec3{0, 1.4f, -6}, Quat::Identity());
    arrow.GetComponent<Projectile>()->Init(target + Vec3{0, 0.5f, 0}, 30.0f, "CrowdProjectile", 10.0f);
    // This arrow was not shot by the crowd, so it is given the collected ability by hand.
    AbilityRegistry::Arm(arrow, *CrowdCharacter::abilitiesList[0]);
    // Taken before the death, so that the removal of the enemy's node can be observed at the end.
    const Ref<SceneNode> enemy = &melee.Node();
    const auto* ragdoll = melee.GetComponent<volley::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr) << "the enemy template carries a ragdoll";
    // Stops on the very frame of death, so the height read below is taken near the start of the
    // throw.
    for (int i = 0; i < 90 && melee.EnemyState() != EEnemyCharacterState::EEC_Dead; ++i) engine->Frame(FRAME);
    ASSERT_EQ(melee.EnemyState(), EEnemyCharacterState::EEC_Dead);
    EXPECT_GE(LinesWith(LogChannel::LC_Info, "HIT!!!!"), 1);
    EXPECT_EQ(LinesWith(LogChannel::LC_Warning, "ENEMY DEAD"), 1);
    EXPECT_TRUE(ragdoll->IsLimp());
    const auto* body = melee.GetComponent<volley::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic()) << "thrown, not held by its death";
    const float thrownFrom = melee.Node().Position().y;
    Seconds(0.3f);
    // A rise of more than 1 unit in 0.3 s can only come from an upward push; an enemy that simply
    // collapsed would stay low.
    EXPECT_GT(melee.Node().Position().y, thrownFrom + 1.0f) << "flying up";
    ParticleController* blast = engine->FindFirst<ParticleController>();
    ASSERT_NE(blast, nullptr) << "the explosion's effect stands where the arrow hit";
    EXPECT_EQ(blast->Node().Name(), "ExplosionParticle");
    // The effect may be destroyed or merely switched off for reuse. A Ref lets the later check
    // accept either outcome without touching a dead node.
    const Ref<SceneNode> blastNode = &blast->Node();
    Seconds(3); // the death clip (1.2 s), then its particles (1.2 s + 0.1 s)
    EXPECT_FALSE(enemy);
    EXPECT_TRUE(!blastNode || !blastNode->ActiveInHierarchy()) << "the explosion's effect has left (for the scene's pool)";
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0) << FirstError();

    // The spawner puts a new pickup up once the collected one's point is back.
    Seconds(1);
    // Exactly one also shows that the limit of one standing pickup still holds after a collection.
    EXPECT_EQ(engine->FindAll<ExplosiveArrow_Powerup>().size(), 1u);
}

// Takes the crate first and the shredder second, at places far enough apart that neither ball can
// set off the other.
TEST_F(ShippedPiecesInPlayTest, ACrateShattersOnATouchAndAShredderSwitchesOffWhatEntersIt) {
    SceneNode& crate = *engine->ActiveScene().Find("Crate");
    SceneNode& pieces = *crate.FindChild("Pieces");
    // Refs, because the pieces are expected to be destroyed while the test still looks at them.
    std::vector<Ref<SceneNode>> parts;
    for (size_t i = 0; i < pieces.ChildCount(); ++i) parts.push_back(&pieces.Child(i));
    ASSERT_EQ(parts.size(), 4u);
    // An untouched second proves that the pieces hold still by themselves, so the later fall is
    // due to the ball.
    Seconds(1);
    for (const Ref<SceneNode>& part : parts) EXPECT_TRUE(part->GetComponent<volley::Rigidbody>()->IsKinematic());
    const float restY = parts[0]->Position().y;

    Ball({-8, 0.5f, 0});
    Seconds(0.1f);
    for (const Ref<SceneNode>& part : parts) EXPECT_NE(part->GetComponent<ShatteredPieceController>(), nullptr);
    Seconds(0.8f);
    EXPECT_LT(parts[0]->Position().y, restY) << "falling";
    // By now 0.1 + 0.8 + 1.3 = 2.2 s have passed since the ball appeared, and every piece must be
    // gone.
    Seconds(1.3f);
    for (const Ref<SceneNode>& part : parts) EXPECT_FALSE(part) << "shrunk away";

    SceneNode& stray = Ball({-20, 1, -20});
    const Ref<SceneNode> kept = &stray;
    Seconds(0.1f);
    // Separates switching off from destroying: the node must still exist, and only then may stray
    // be read.
    ASSERT_TRUE(kept);
    EXPECT_FALSE(stray.ActiveSelf());
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0) << FirstError();
}

} // namespace
