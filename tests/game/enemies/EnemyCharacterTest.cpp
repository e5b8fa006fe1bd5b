/*
 * Runs enemies in a small field through walking, choosing an attack, striking or throwing, losing
 * their target and dying. SetUp copies the game's assets to a temporary directory and adds test
 * data; a test then writes an enemy template, loads the field and spawns the enemy. The test
 * animator has no clip events, so the tests call Attack, AttackEnd and AnimDeadHandler themselves
 * and decide when each happens. The relay that forwards clip events is tested on its own, and the
 * last test lets the shipped enemies run on their real clips.
 */
#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/Pair.h"
#include "game/crowd/CharacterTypeDefaults.h"
#include "game/enemies/EnemyAnimEventsCont.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"

#include "engine/data/BuildSettings.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

using testsupport::EngineTest;
using volley::LogChannel;

namespace {

// A field in code: a game manager, the wall at the origin and an empty crowd node, over a copy
// of the game's assets plus enemies and character types written per test.
const char* FIELD_SCENE = R"({"name": "EnemyField", "nodes": [
  {"name": "GameManager", "components": [{"type": "GameManager", "playerCrowd": "Crowd"}]},
  {"name": "CastleWall", "tag": "CastleWall", "position": [0, 1.5, 0],
   "components": [{"type": "HealthComponent", "maxHealth": 100}]},
  {"name": "Crowd"},
  {"name": "Holder"}
]})";

// The enemy controller's states and transitions without its events: tests call the events.
const char* SILENT_ANIMATOR = R"({"type": "AnimatorController", "defaultState": "Idle", "states": [
  {"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 1, "loop": true},
  {"name": "Attack", "length": 1, "loop": true}, {"name": "AttackMelee", "length": 1, "loop": true},
  {"name": "Dead", "length": 1}],
 "transitions": [
  {"trigger": "Run", "to": "Run"}, {"trigger": "Attack", "to": "Attack"},
  {"trigger": "AttackMelee", "to": "AttackMelee"}, {"trigger": "Idle", "to": "Idle"},
  {"trigger": "Dead", "to": "Dead"}]})";

// One attack type, written by SetUp as a data file that templates refer to by name. The rate is
// the number of seconds between attempts, so a larger one means a slower attacker.
struct TypeSpec {
    const char* name;
    const char* charType; // "Melee" or "Range"
    float range;
    float power;
    float rate;
    float speed;
    const char* object; // template thrown, or null
};

// The entries differ just where a test needs to tell them apart. Range10 and Range10Slow share
// their reach but not their power, rate or thrown object; Melee5 and Melee7 differ only in power.
const TypeSpec TYPES[] = {
    {"Melee2", "Melee", 2, 5, 1, 5, nullptr},      {"Melee1", "Melee", 1, 5, 1, 5, nullptr},
    {"Melee5", "Melee", 2, 5, 1, 5, nullptr},      {"Melee7", "Melee", 2, 7, 1, 5, nullptr},
    {"Range10", "Range", 10, 3, 3, 5, "EnemyProjectile"},
    {"Range10Slow", "Range", 10, 9, 5, 5, "TestRock"},
    {"Range1", "Range", 1, 3, 1, 5, "EnemyProjectile"},
};

class EnemyCharacterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets = temp.Path() / "assets";
        std::filesystem::copy(VOLLEY_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        nlohmann::json build = nlohmann::json::parse(std::ifstream(assets / "build.json"));
        // The scene list is replaced, so build index 0 is the enemy field and 1 the wave field.
        // SetUp writes only the first scene; a test must write WaveField.json itself before it
        // loads index 1.
        build["scenes"] = {"scenes/EnemyField.json", "scenes/WaveField.json"};
        temp.Write("assets/build.json", build.dump());
        temp.Write("assets/scenes/EnemyField.json", FIELD_SCENE);
        temp.Write("assets/data/animators/silent.json", SILENT_ANIMATOR);
        for (const TypeSpec& t : TYPES) {
            nlohmann::json type = {{"type", "CharacterTypeDefaults"}, {"charType", t.charType}, {"attackRange", t.range},
                                   {"attackPower", t.power}, {"attackRate", t.rate}, {"movementSpeed", t.speed}};
            type["attackObject"] = t.object ? nlohmann::json(t.object) : nlohmann::json(nullptr);
            temp.Write(std::string("assets/data/test/") + t.name + ".json", type.dump());
        }
        // TestRock is the shipped projectile under another name, so a test can read from the
        // thrown node which attack type supplied it.
        nlohmann::json rock = nlohmann::json::parse(std::ifstream(assets / "templates/EnemyProjectile.json"));
        rock["name"] = "TestRock";
        temp.Write("assets/templates/TestRock.json", rock.dump());
    }

    /// Writes an enemy template: capsule of radius 0.5, a hand, the silent animator unless
    /// `animator` names another; `fields` are added to its EnemyCharacter.
    std::string WriteEnemy(const std::string& name, std::vector<std::string> types, nlohmann::json fields = {},
                           const std::string& animator = "animators/silent") {
        // The prefix matches the data/test directory that SetUp fills, so callers pass the bare
        // names from TYPES.
        for (std::string& type : types) type = "test/" + type;
        nlohmann::json enemy = {{"type", "EnemyCharacter"}, {"characterTypes", types}, {"anim", "Model"}, {"attackPoint", "Hand"}};
        // The extra fields are applied last and can therefore replace a default such as the attack
        // point as well as add to the component.
        for (auto& [key, value] : fields.items()) enemy[key] = value;
        // The node names here are a contract: the EnemyCharacter fields and the tests look up
        // Model and Hand by name. The DeathParticle child is always present, but the enemy uses it
        // only if a test also sets the deathParticle field.
        const nlohmann::json templ = {
            {"name", name},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 2}}, {{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2}, {"center", {0, 1, 0}}},
              {{"type", "HealthComponent"}, {"maxHealth", 20}}, enemy}},
            {"children",
             {{{"name", "Model"},
               {"components",
                {{{"type", "Animator"}, {"controller", animator}}, {{"type", "EnemyAnimEventsCont"}, {"ownerCharacter", ""}}}}},
              {{"name", "Hand"}, {"position", {0.5, 1.5, 0.3}}},
              {{"name", "DeathParticle"}, {"template", "EnemyDeathParticle"}}}}};
        temp.Write("assets/templates/" + name + ".json", templ.dump());
        return name;
    }

    void LoadField(int buildIndex = 0) {
        MakeEngine(assets);
        engine->LoadScene(buildIndex);
        // Messages from loading are dropped, so counts and searches in the log cover only what
        // happens afterwards.
        log->Clear();
    }
    /// An instance of `templateName` facing -z, as a spawner places it, under the holder node.
    EnemyCharacter& Spawn(const std::string& templateName, Vec3 at) {
        // A yaw of 180 degrees turns the forward axis from +z to -z, towards the wall at the
        // origin.
        SceneNode& node = engine->Instantiate(engine->Assets().LoadTemplate(templateName), at, Quat::Euler(0, 180, 0),
                                              engine->ActiveScene().Find("Holder"));
        return *node.GetComponent<EnemyCharacter>();
    }
    /// A crowd archer stand-in: a solid capsule with health on the "Crowd" layer.
    HealthComponent& AddArcher(Vec3 at) {
        // Enemies pick their target among the children of the crowd node, so the parent matters as
        // much as the layer. The body is kinematic and stays where it is put.
        SceneNode& node = engine->CreateNode("Archer", engine->ActiveScene().Find("Crowd"));
        node.SetActive(false);
        node.SetPosition(at);
        node.SetLayer(engine->Build().NameToLayer("Crowd"));
        node.AddComponent<volley::Rigidbody>().SetKinematic(true);
        node.AddComponent<volley::CapsuleCollider>().SetCenter({0, 1, 0});
        HealthComponent& health = node.AddComponent<HealthComponent>();
        node.SetActive(true);
        return health;
    }
    HealthComponent& Wall() { return *engine->ActiveScene().Find("CastleWall")->GetComponent<HealthComponent>(); }
    static std::string_view State(const EnemyCharacter& enemy) {
        // This works for templates from WriteEnemy, whose animator sits on a direct child named
        // Model; the lookup is not checked for null.
        return enemy.Node().FindChild("Model")->GetComponent<volley::Animator>()->CurrentStateName();
    }
    // Adding one half rounds to the nearest frame. At 60 frames per second 3.1 s is 186 frames,
    // and plain truncation could lose one to float error.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    int LinesWith(std::string_view text) const {
        int count = 0;
        for (const auto& line : log->Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::filesystem::path assets;
};

TEST_F(EnemyCharacterTest, FirstFrameSetsUpBodyLayerRunAndTheCooldownOfTheLongestReach) {
    struct Case {
        std::vector<std::string> types;
        float cooldown;
    };
    const Case cases[] = {
        {{"Melee2"}, 1},
        {{"Melee2", "Range10"}, 3},
        {{"Range10", "Range10Slow"}, 3}, // equal reach: the earlier type stays
        {{"Range10Slow", "Range10"}, 5},
    };
    LoadField();
    for (const Case& c : cases) {
        // All cases share one engine, so each writes a template under its own name, numbered by
        // its position in the array. At z = 40 the enemy is far from the wall while its start
        // values are read.
        EnemyCharacter& enemy = Spawn(WriteEnemy("Cooldown" + std::to_string(&c - cases), c.types), {0, 0, 40});
        Frames(2);
        EXPECT_FLOAT_EQ(enemy.Cooldown(), c.cooldown) << "case " << &c - cases;
        const auto* body = enemy.GetComponent<volley::Rigidbody>();
        EXPECT_FALSE(body->UseGravity());
        EXPECT_EQ(body->Constraints(), volley::RigidbodyConstraints::FreezeRotation());
        EXPECT_EQ(enemy.Node().Layer(), engine->Build().NameToLayer("EnemyPawn"));
        EXPECT_EQ(State(enemy), "Run");
        EXPECT_EQ(enemy.EnemyAttackType(), EEnemyAttackType::EEAT_Melee) << "no target set in the template";
    }
}

TEST_F(EnemyCharacterTest, WalksAlongMinusZAndStopsAtItsDistanceFromTheWallWhenItsReachIsShort) {
    // Melee1 reaches 1 + 0.5 (radius x scale): never as far as the stopping distance.
    struct Case {
        float minDist;
    };
    for (Case c : {Case{3}, Case{6}}) {
        LoadField();
        EnemyCharacter& enemy = Spawn(WriteEnemy("Walker", {"Melee1"}, {{"minDistToCastleWall", c.minDist}}), {1, 0, 10});
        Frames(1);
        Seconds(0.5f);
        // After half a second at speed 5 the enemy has gone from z = 10 to about 7.5. The
        // tolerance of 0.2 allows for the steps in which the body moves.
        EXPECT_NEAR(enemy.Node().Position().z, 10 - 5 * 0.5f, 0.2f) << "5 units per second along its facing";
        // Four more seconds would carry it 20 units, far past the wall, so the position below
        // shows that it stopped.
        Seconds(4);
        const Vec3 at = enemy.Node().Position();
        EXPECT_LE(at.z, c.minDist);
        // One step of 0.02 s moves it 0.1 units. For a distance of 3 it must therefore rest above
        // 2.9 and at most at 3.
        EXPECT_GT(at.z, c.minDist - 5 * 0.02f - 1e-4f) << "stops within one step of the distance";
        EXPECT_FLOAT_EQ(at.x, 1);
        EXPECT_EQ(enemy.Node().Forward(), Vec3::Back());
        EXPECT_EQ(enemy.EnemyState(), EEnemyCharacterState::EEC_Moving);
        EXPECT_FALSE(log->Contains("ENEMY ATTACK"));
        // At about 3 units along z the wall is still outside the reach of 1.5, so several
        // cooldowns pass without an attack or any damage.
        EXPECT_FLOAT_EQ(Wall().CurrentHealth(), 100);
    }
}

TEST_F(EnemyCharacterTest, TheFirstTypeInRangeDecidesTheAttack) {
    struct Case {
        std::vector<std::string> types;
        EEnemyAttackType attack;
        const char* state;
        const char* line;
    };
    const Case cases[] = {
        // Distance to the wall's centre: sqrt(2^2 + 1.5^2) = 2.5; range 2.
        {{"Melee2", "Range10"}, EEnemyAttackType::EEAT_Melee, "AttackMelee", "ENEMY ATTACK:: MELEE 2.5 2"},
        {{"Range10", "Melee2"}, EEnemyAttackType::EEAT_Range, "Attack", "ENEMY ATTACK:: DISTANCE"},
    };
    for (const Case& c : cases) {
        LoadField();
        // The archer is 3 units ahead along z, well within a range of 10, and the wall is in melee
        // reach. Both types could attack, so their order in the list alone decides.
        AddArcher({4, 0, -1});
        // The melee reach is the range of 2 plus the capsule radius of 0.5, which just covers the
        // distance of 2.5 to the wall's centre.
        EnemyCharacter& enemy = Spawn(WriteEnemy("Chooser", c.types), {0, 0, 2});
        Seconds(3.1f); // the first cooldown is Range10's, the type that reaches furthest
        ASSERT_TRUE(log->Contains(c.line)) << c.line;
        EXPECT_EQ(LinesWith("ENEMY ATTACK::"), 1) << "only the first passing type speaks";
        EXPECT_TRUE(log->Contains(LogChannel::LC_Info, "ENEMY ATTACK"));
        EXPECT_EQ(enemy.EnemyAttackType(), c.attack);
        EXPECT_EQ(enemy.EnemyState(), EEnemyCharacterState::EEC_Attacking);
        EXPECT_EQ(State(enemy), c.state);
        const auto* body = enemy.GetComponent<volley::Rigidbody>();
        if (c.attack == EEnemyAttackType::EEAT_Melee) {
            // Towards the wall's centre, flattened onto z only: (0, 1.5, -2) / 2.5.
            EXPECT_EQ(enemy.AttackDirection(), (Vec3{0, 0, -0.8f}));
            EXPECT_EQ(enemy.Node().Forward(), Vec3::Back());
            // A melee attacker is pinned completely while it strikes; a ranged one keeps only its
            // rotation frozen.
            EXPECT_EQ(body->Constraints(), volley::RigidbodyConstraints::FreezeAll());
        } else {
            // From (0, 0, 2) to (4, 0, -1) is (4, 0, -3) with length 5, so the direction is (0.8,
            // 0, -0.6). Unlike the melee direction it keeps its x part and has length 1.
            const Vec3 toArcher = Vec3{4, 0, -3}.Normalized();
            EXPECT_EQ(enemy.AttackDirection(), toArcher);
            EXPECT_EQ(enemy.Node().Forward(), toArcher) << "turned towards the archer";
            EXPECT_EQ(body->Constraints(), volley::RigidbodyConstraints::FreezeRotation());
        }
    }
}

TEST_F(EnemyCharacterTest, RangedReachCountsOnlyTheSignedZDifference) {
    struct Case {
        Vec3 archer;
        bool bAttacks;
    };
    // The test is the enemy's z minus the archer's z against the range of 1: 10 - 30 = -20 passes,
    // 10 - 9.5 = 0.5 passes and 10 - 8 = 2 fails. A true distance would reject the first two as
    // well.
    const Case cases[] = {
        {{3, 0, 30}, true},  // behind the enemy: always in range
        {{30, 0, 9.5f}, true}, // far to the side, but within 1 along z
        {{0, 0, 8}, false},  // 2 ahead along z, range 1
    };
    for (const Case& c : cases) {
        LoadField();
        AddArcher(c.archer);
        // A stopping distance of 100 is met at once, so the enemy stays at z = 10 and the
        // differences hold through all attempts.
        EnemyCharacter& enemy = Spawn(WriteEnemy("Thrower", {"Range1"}, {{"minDistToCastleWall", 100}}), {0, 0, 10});
        Seconds(3.5f); // three attempts
        EXPECT_EQ(log->Contains("ENEMY ATTACK:: DISTANCE"), c.bAttacks) << c.archer;
        EXPECT_EQ(enemy.EnemyState(), c.bAttacks ? EEnemyCharacterState::EEC_Attacking : EEnemyCharacterState::EEC_Moving);
        // The archer is chosen as target even in the case where it is out of range.
        EXPECT_EQ(enemy.TargetPlayer().UnsafeGet(), &engine->ActiveScene().Find("Crowd")->Child(0));
    }
}

TEST_F(EnemyCharacterTest, BlowsAddUpTheMeleeTypesAndThrowsUseTheLastRangedType) {
    LoadField();
    HealthComponent& archer = AddArcher({0, 0, 0}); // an empty crowd would end the attack cycle
    EnemyCharacter& brute = Spawn(WriteEnemy("Brute", {"Melee5", "Melee7"}), {0, 0, 2});
    Seconds(1.1f);
    ASSERT_EQ(brute.EnemyState(), EEnemyCharacterState::EEC_Attacking);
    // A single call deals 5 + 7 = 12 to the wall, the sum over the melee types and not the power
    // of the one that triggered the attack.
    brute.Attack();
    EXPECT_FLOAT_EQ(Wall().CurrentHealth(), 88);

    EnemyCharacter& thrower = Spawn(WriteEnemy("Thrower", {"Range10", "Range10Slow"}, {{"minDistToCastleWall", 100}}), {3, 0, 8});
    Seconds(3.1f);
    ASSERT_EQ(thrower.EnemyAttackType(), EEnemyAttackType::EEAT_Range);
    // For a ranged enemy the first call to Attack only takes a projectile into the hand; the
    // second call, below, throws it. The clips rely on the same pairing, since the relay forwards
    // both events as Attack.
    thrower.Attack();
    Projectile* held = thrower.SpawnedProjectile().UnsafeGet();
    ASSERT_NE(held, nullptr);
    SceneNode& rock = held->Node();
    EXPECT_EQ(rock.Name(), "TestRock") << "the last ranged type's object";
    EXPECT_EQ(rock.Parent(), thrower.Node().FindChild("Hand"));
    // While held, the projectile is kinematic and cannot collide, so it follows the hand without
    // pushing its carrier. The throw has to undo both and also detach it.
    EXPECT_TRUE(rock.GetComponent<volley::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(rock.GetComponent<volley::SphereCollider>()->Enabled());
    Frames(10);
    EXPECT_EQ(rock.Position(), thrower.Node().FindChild("Hand")->Position()) << "rides in the hand";

    thrower.Attack();
    EXPECT_FALSE(thrower.SpawnedProjectile());
    EXPECT_EQ(rock.Parent(), nullptr);
    EXPECT_FALSE(rock.GetComponent<volley::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(rock.GetComponent<volley::SphereCollider>()->Enabled());
    EXPECT_EQ(rock.Layer(), engine->Build().NameToLayer("EnemyProjectile"));
    // The power of 9 belongs to Range10Slow, like the object, although Range10 comes first in the
    // list and set the cooldown of 3 s.
    EXPECT_FLOAT_EQ(held->AttackPower(), 9);
    Seconds(3);
    EXPECT_FLOAT_EQ(archer.CurrentHealth(), 91) << "the throw reached the archer";
}

TEST_F(EnemyCharacterTest, AnEmptyCrowdEndsTheAttackCycleButTheEnemyWalksOnToTheWall) {
    LoadField();
    EnemyCharacter& enemy = Spawn(WriteEnemy("Lonely", {"Range1"}), {0, 0, 12});
    Seconds(1.5f); // the first attempt found nobody
    AddArcher({0, 0, 20}); // behind it: would be in range at any later attempt
    // The rate is 1 s, so several attempts would fall into this time if the cycle were still
    // running. The walk from 12 to 3 takes only 1.8 s and must finish regardless.
    Seconds(5);
    EXPECT_FALSE(log->Contains("ENEMY ATTACK"));
    EXPECT_FALSE(enemy.TargetPlayer());
    EXPECT_LE(enemy.Node().Position().z, 3);
    EXPECT_GT(enemy.Node().Position().z, 2.8f);
}

TEST_F(EnemyCharacterTest, ADeadOrRemovedTargetLeavesTheEnemyIdleAndDisabledWhereItStands) {
    // The three losses differ in when the target goes: killed but still in the scene, removed
    // before a projectile is taken, or removed while one is already in the hand.
    enum class Loss { L_DiesBeforeSpawn, L_RemovedBeforeSpawn, L_RemovedBeforeThrow };
    for (Loss loss : {Loss::L_DiesBeforeSpawn, Loss::L_RemovedBeforeSpawn, Loss::L_RemovedBeforeThrow}) {
        LoadField();
        HealthComponent& archer = AddArcher({0, 0, 0});
        EnemyCharacter& enemy = Spawn(WriteEnemy("Thrower", {"Range10"}), {0, 0, 8});
        Seconds(3.1f);
        ASSERT_EQ(enemy.EnemyState(), EEnemyCharacterState::EEC_Attacking);
        if (loss == Loss::L_DiesBeforeSpawn) archer.ApplyDamage(1000);
        // This extra call takes the projectile, so the Attack after the removal is the throw. In
        // the other two cases that later call is the one that would take it.
        if (loss == Loss::L_RemovedBeforeThrow) enemy.Attack();
        if (loss != Loss::L_DiesBeforeSpawn) {
            engine->Destroy(archer.Node());
            // The frame lets the removal finish, so the next Attack meets a reference that has
            // become empty.
            Frames(1);
        }
        enemy.Attack();
        EXPECT_FALSE(enemy.Enabled()) << static_cast<int>(loss);
        // The disabled enemy still has to reach its idle pose, and the animator needs frames to
        // follow the trigger.
        Frames(2);
        EXPECT_EQ(State(enemy), "Idle");
        EXPECT_EQ(log->Count(LogChannel::LC_Error), 0) << "nothing read the removed archer";
        const bool bHeld = loss == Loss::L_RemovedBeforeThrow;
        EXPECT_EQ(static_cast<bool>(enemy.SpawnedProjectile()), bHeld) << "a projectile taken stays in the hand";

        // A new archer in reach changes nothing: no more walking and no more attempts.
        AddArcher({0, 0, 5});
        const Vec3 at = enemy.Node().Position();
        // Eight seconds span more than two cooldowns of 3 s, and at speed 5 a walking enemy would
        // have moved visibly. The one attack line is from before the target was lost.
        Seconds(8);
        EXPECT_EQ(enemy.Node().Position(), at);
        EXPECT_EQ(LinesWith("ENEMY ATTACK:: DISTANCE"), 1);

        // Its death still runs to the end, taking a held projectile along.
        const Ref<Projectile> held = enemy.SpawnedProjectile();
        const Ref<SceneNode> node = &enemy.Node();
        enemy.GetComponent<HealthComponent>()->ApplyDamage(1000);
        // Disabling the component must not cut off this path: the handler is called on a disabled
        // enemy and still has to remove the node.
        enemy.AnimDeadHandler();
        Seconds(1.5f);
        EXPECT_FALSE(node);
        EXPECT_FALSE(held);
    }
}

TEST_F(EnemyCharacterTest, DeathWaitsForTheClipAndStaysForTheParticlesLongestLifetime) {
    struct Case {
        bool bParticles;
        float stays; // seconds after the clip's end
    };
    // EnemyDeathParticle: 1.2 s at most on its root system, 0.8 s on its child; plus 0.1 s.
    for (Case c : {Case{false, 0.0f}, Case{true, 1.3f}}) {
        LoadField();
        AddArcher({0, 0, 0});
        // Without the field the enemy has no death effect to wait for, although the particle child
        // exists in both templates.
        nlohmann::json fields = c.bParticles ? nlohmann::json{{"deathParticle", "DeathParticle"}} : nlohmann::json::object();
        EnemyCharacter& enemy = Spawn(WriteEnemy("Mortal", {"Range10"}, fields), {0, 0, 8});
        Seconds(3.1f);
        enemy.Attack(); // a projectile in the hand
        const Ref<Projectile> held = enemy.SpawnedProjectile();
        const Ref<SceneNode> node = &enemy.Node();
        enemy.GetComponent<HealthComponent>()->ApplyDamage(1000);

        // These checks run without a frame in between, so the damage call itself must switch the
        // state, detach the node and turn off its physics.
        EXPECT_EQ(enemy.EnemyState(), EEnemyCharacterState::EEC_Dead);
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "ENEMY DEAD"));
        EXPECT_EQ(enemy.Node().Parent(), nullptr) << "left the wave's holder";
        EXPECT_TRUE(enemy.GetComponent<volley::Rigidbody>()->IsKinematic());
        EXPECT_FALSE(enemy.GetComponent<volley::CapsuleCollider>()->Enabled());
        // The attack in progress never completes.
        enemy.Attack();
        // A clip event can still arrive after death. Neither call may throw the held projectile or
        // bring the enemy back from the dead state.
        enemy.AttackEnd();
        EXPECT_TRUE(held) << "not thrown";
        EXPECT_EQ(enemy.EnemyState(), EEnemyCharacterState::EEC_Dead);
        // The silent animator's death clip lasts 1 s but sends no event, so the enemy must remain
        // for as long as the handler is not called.
        Seconds(5);
        ASSERT_TRUE(node) << "waits for the death clip's event";
        EXPECT_EQ(State(enemy), "Dead");
        // The text without colons matches two lines by now. The 5 s above exceed the cooldown of 3
        // s, so a cycle that kept running would have raised the count.
        EXPECT_EQ(LinesWith("ENEMY ATTACK"), 2) << "no attempts after death";

        auto* particle = c.bParticles ? enemy.Node().FindChild("DeathParticle")->GetComponent<volley::ParticleSystem>() : nullptr;
        enemy.AnimDeadHandler();
        Frames(1);
        if (c.bParticles) {
            EXPECT_TRUE(particle->IsPlaying());
            // This stops at 1.2 s, just before the stay of 1.3 s is over; the further 0.2 s lead
            // past it to 1.4 s.
            Seconds(c.stays - 0.1f);
            EXPECT_TRUE(node) << "still there while particles can live";
            Seconds(0.2f);
        } else {
            Frames(1);
        }
        EXPECT_FALSE(node);
        EXPECT_FALSE(held) << "removed together with the enemy";
    }
}

TEST_F(EnemyCharacterTest, TheKillReachesTheSpawnerOnlyAfterTheDeathClip) {
    // The first delay of 0.1 s and two spawns 0.5 s apart fit into the 2 s the test waits. The
    // gate is 30 units out, and at speed 5 the roughly 5 s of the test cover 25 at most, so no
    // enemy reaches the wall.
    temp.Write("assets/scenes/WaveField.json", R"({"name": "WaveField", "nodes": [
      {"name": "GameManager", "components": [{"type": "GameManager", "playerCrowd": "Crowd"}]},
      {"name": "CastleWall", "tag": "CastleWall", "components": [{"type": "HealthComponent"}]},
      {"name": "Crowd"},
      {"name": "Gates", "children": [{"name": "Gate", "position": [0, 0, 30]}]},
      {"name": "Waves", "components": [{"type": "WaveManager", "nextWaveWaitDuration": 0.1, "spawnPointsParent": "Gates"}],
       "children": [{"name": "Wave1", "components": [{"type": "WaveSpawner", "spawnAmount": 2,
         "spawnDelayMinMax": [0.5, 0.5], "spawnDataArray": [{"objectPrefab": "Spawned", "weight": 1}]}]}]}
    ]})");
    WriteEnemy("Spawned", {"Melee2"});
    LoadField(1);
    std::vector<std::pair<int, int>> kills;
    const volley::SignalToken token = EventManager::OnEnemyKilled.Add([&](Pair<int, int> p) { kills.emplace_back(p.first, p.second); });
    Seconds(2);
    std::vector<EnemyCharacter*> enemies = engine->FindAll<EnemyCharacter>();
    ASSERT_EQ(enemies.size(), 2u);
    EnemyCharacter& enemy = *enemies[0];
    enemy.GetComponent<HealthComponent>()->ApplyDamage(1000);
    // The enemy is dead but its handler has not run, and a kill reported on the damage alone would
    // show up here.
    Seconds(1);
    EXPECT_TRUE(kills.empty());
    enemy.AnimDeadHandler();
    Frames(2);
    // Two enemies were spawned and one was killed, for which the event carries the pair (2, 1).
    EXPECT_EQ(kills, (std::vector<std::pair<int, int>>{{2, 1}}));
    Seconds(2);
    EXPECT_EQ(kills.size(), 1u) << "reported once";
    // The signal is not tied to this test, while the listener writes to a local vector, so it has
    // to be removed before the vector goes away.
    EventManager::OnEnemyKilled.Remove(token);
}

// Records what the relay calls on its owner.
class RecordingCharacter : public Character {
public:
    void Attack() override { calls.push_back("Attack"); }
    void AttackEnd() override { calls.push_back("AttackEnd"); }
    void AnimDeadHandler() override { calls.push_back("AnimDeadHandler"); }
    std::vector<std::string> calls;

protected:
    void Move() override {}
};

class EnemyAnimEventsContTest : public EngineTest {};

TEST_F(EnemyAnimEventsContTest, EventsReachTheOwnerByNameAndTheFootEventsAreCrossed) {
    SceneNode& node = engine->CreateNode("Enemy");
    node.AddComponent<HealthComponent>();
    RecordingCharacter& owner = node.AddComponent<RecordingCharacter>();
    SceneNode& left = node.CreateChild("Left");
    SceneNode& right = node.CreateChild("Right");
    auto& leftSystem = left.AddComponent<volley::ParticleSystem>();
    auto& rightSystem = right.AddComponent<volley::ParticleSystem>();
    leftSystem.playOnAwake = rightSystem.playOnAwake = false;
    leftSystem.Stop();
    rightSystem.Stop();
    EnemyAnimEventsCont& relay = node.AddComponent<EnemyAnimEventsCont>();
    relay.ownerCharacter = &owner;
    relay.footParticleLeft = &leftSystem;
    relay.footParticleRight = &rightSystem;
    // Events are looked up in the type registry by name, as a string, so renaming or unregistering
    // a method breaks the lookup here and not the build.
    auto fire = [&](const char* event) {
        const volley::TypeRegistry::Method* method = registry.FindMethod(relay, event);
        ASSERT_NE(method, nullptr) << event << " is registered";
        method->invoke(relay, {});
    };

    struct Case {
        const char* event;
        const char* call;
    };
    // Three events end in the same Attack call, so the relay does not tell a blow from a throw or
    // from taking a projectile. That choice rests with the character's own state.
    const Case cases[] = {{"AnimAttack", "Attack"},       {"AnimAttackMelee", "Attack"},
                          {"AnimSpawnProjectile", "Attack"}, {"AnimAttackEnd", "AttackEnd"},
                          {"AnimDead", "AnimDeadHandler"}};
    for (const Case& c : cases) {
        owner.calls.clear();
        fire(c.event);
        EXPECT_EQ(owner.calls, std::vector<std::string>{c.call}) << c.event;
    }

    // The crossing is fixed behaviour here: whoever straightens it in the relay must change these
    // expectations and look at the fields set in templates.
    fire("AnimPlayRightFootParticle");
    EXPECT_TRUE(leftSystem.IsPlaying()) << "the right-foot event plays the left field's system";
    EXPECT_FALSE(rightSystem.IsPlaying());
    // Stopping the first system means that whatever plays after the next event was started by that
    // event.
    leftSystem.Stop();
    fire("AnimPlayLeftFootParticle");
    EXPECT_TRUE(rightSystem.IsPlaying());
    EXPECT_FALSE(leftSystem.IsPlaying());
}

// The shipped templates, driven by their own animation clips.
TEST_F(EnemyCharacterTest, ShippedEnemiesFightThroughTheirClips) {
    LoadField();
    HealthComponent& archer = AddArcher({0, 0, 0});
    EnemyCharacter& melee = Spawn("MeleeEnemy", {-3, 0, 6});
    EnemyCharacter& ranged = Spawn("RangedEnemy", {3, 0, 16});
    // The time has to cover the walk, the first cooldown, the clip and, for the ranged enemy, the
    // flight of its projectile.
    Seconds(12);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0);
    EXPECT_LT(Wall().CurrentHealth(), 100) << "the melee enemy reached the wall and struck";
    const float blow = engine->Assets().Load<CharacterTypeDefaults>("MeleeType").AttackPower();
    const float throwPower = engine->Assets().Load<CharacterTypeDefaults>("RangedType").AttackPower();
    // The number of blows is left open; the loss only has to be a whole multiple of the power.
    // With a power of 5, a loss of 15 leaves no remainder and 12 would leave 2.
    EXPECT_FLOAT_EQ(std::fmod(100 - Wall().CurrentHealth(), blow), 0) << "the melee type's power per blow";
    EXPECT_LT(archer.CurrentHealth(), 100) << "a throw hit the archer";
    EXPECT_FLOAT_EQ(std::fmod(100 - archer.CurrentHealth(), throwPower), 0) << "the ranged type's power per throw";
    EXPECT_EQ(melee.EnemyState(), EEnemyCharacterState::EEC_Attacking);

    // The nodes are held by Ref because the enemies are destroyed below, after which the plain
    // references must not be used.
    const Ref<SceneNode> meleeNode = &melee.Node();
    const Ref<SceneNode> rangedNode = &ranged.Node();
    melee.GetComponent<HealthComponent>()->ApplyDamage(1000);
    ranged.GetComponent<HealthComponent>()->ApplyDamage(1000);
    Seconds(1); // the death clip lasts 1.2 s
    EXPECT_TRUE(meleeNode);
    // Three seconds have passed since the deaths by then, more than the 1.2 s clip and the 1.3 s
    // of particles together. No handler is called by hand, so the clips' own events must have done
    // it.
    Seconds(2); // and the particles 1.3 s more
    EXPECT_FALSE(meleeNode);
    EXPECT_FALSE(rangedNode);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0);
}

} // namespace
