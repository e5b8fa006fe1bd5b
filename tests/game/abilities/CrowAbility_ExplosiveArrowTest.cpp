/*
 * Checks what an armed explosive arrow does to the scene: the damage and throw of its blast, the
 * particle effects it places and the swap of its model. Tests fill the shared settings object boom
 * first and then build the arrow, because MakeArrow also plays the arrow's first frame and that
 * frame should see the final settings. The touch is dispatched by hand through the engine, so no
 * flight and no real overlap is needed. Results are read from health values, body velocities, the
 * node tree and the HIT!!!! lines in the log.
 */
#include "support/EngineFixture.h"

#include "game/abilities/CrowAbility_ExplosiveArrow.h"
#include "game/abilities/CrowdAbilitySO.h"
#include "game/effects/ParticleController.h"
#include "game/enemies/HealthComponent.h"

#include "engine/data/BuildSettings.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

#include <memory>
#include <string>
#include <vector>

using testsupport::EngineTest;

namespace {

constexpr int ENEMY_LAYER = 6;
constexpr int OTHER_LAYER = 3;

/// A one-node template, optionally with a particle system.
std::unique_ptr<Template> MakeTemplate(const std::string& name, bool bParticles) {
    auto root = std::make_unique<SceneNode>(name);
    if (bParticles) {
        auto& system = root->AddComponent<volley::ParticleSystem>();
        // Nothing starts this system by itself, so a test that finds it playing knows the ability
        // code started it.
        system.playOnAwake = false;
        system.looping = false;
        // Together with looping off, the short lifetime lets the effect run out well inside the 60
        // frames a test waits for it.
        system.startLifetime = volley::MinMaxFloat::Constant(0.5f);
    }
    return std::make_unique<Template>(name, std::move(root));
}

class ExplosiveArrowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        boom.abilityName = "CrowAbility_ExplosiveArrow";
        boom.abilityDuration = 3.0f;
        boom.abilityEffectArea = 4.0f;
        boom.abilityDamage = 25.0f;
        // The mask holds one bit per layer: 1 << 6 is 64, which takes in the enemy layer and
        // leaves out layer 3, whose bit would be 8.
        boom.layerMask = 1 << ENEMY_LAYER;
    }

    /// An arrow at `position` with `children` named and tagged as given, armed with `boom`,
    /// after its first frame.
    CrowAbility_ExplosiveArrow& MakeArrow(Vec3 position, std::vector<std::pair<std::string, std::string>> children = {},
                                          bool bRagdoll = true) {
        SceneNode& arrow = engine->CreateNode("Arrow");
        arrow.SetPosition(position);
        // The children are made before the component, so they are already in place when the
        // ability gets its settings and looks for a node to carry its effects.
        for (const auto& [name, tag] : children) arrow.CreateChild(name).SetTag(tag);
        auto& ability = arrow.AddComponent<CrowAbility_ExplosiveArrow>();
        ability.bEffectRagdoll = bRagdoll;
        ability.SetCrowdAbilitySO(&boom);
        Frames(1);
        return ability;
    }

    /// A target with a sphere collider of radius 0.5 on `layer`, with 100 hit points if asked.
    SceneNode& MakeTarget(const char* name, Vec3 position, int layer = ENEMY_LAYER, bool bHealth = true) {
        SceneNode& node = engine->CreateNode(name);
        // The node stays inactive while it is put together, so its components first become active
        // with the final position, layer and collider in place.
        node.SetActive(false);
        node.SetPosition(position);
        node.SetLayer(layer);
        node.AddComponent<volley::SphereCollider>().SetRadius(0.5f);
        if (bHealth) node.AddComponent<HealthComponent>();
        node.SetActive(true);
        return node;
    }

    // Needs a node that was made with bHealth on, as the component pointer is used without a
    // check.
    static float Health(const SceneNode& node) { return node.GetComponent<HealthComponent>()->CurrentHealth(); }
    // Counts exact matches on the info channel over the whole log, so the number is a running
    // total and not the hits of the last touch alone.
    int Hits() const {
        int count = 0;
        for (const auto& line : log->Lines())
            if (line.channel == volley::LogChannel::LC_Info && line.text == "HIT!!!!") ++count;
        return count;
    }
    // The touched node needs a collider. It sets off the blast, but the blast is centred on the
    // arrow, so what gets damaged depends on distance from the arrow and not on which node was
    // touched.
    void Touch(CrowAbility_ExplosiveArrow& arrow, SceneNode& touched) {
        engine->DispatchTriggerEnter(arrow.Node(), *touched.GetComponent<volley::Collider>());
    }

    CrowdAbilitySO boom;
};

TEST_F(ExplosiveArrowTest, TheBlastDamagesEveryColliderWithHealthOnItsLayersInTheRadius) {
    CrowAbility_ExplosiveArrow& arrow = MakeArrow({0, 0, 0});
    SceneNode& near = MakeTarget("near", {2, 0, 0});
    // The centre lies outside the radius of 4, but the collider's near side is at 4.4 - 0.5 = 3.9
    // and so inside. The node called outside starts at 6 - 0.5 = 5.5 and is missed.
    SceneNode& edge = MakeTarget("touching the edge", {0, 0, 4.4f});
    SceneNode& far = MakeTarget("outside", {6, 0, 0});
    SceneNode& otherLayer = MakeTarget("other layer", {1, 0, 0}, OTHER_LAYER);
    SceneNode& scenery = MakeTarget("no health", {-1, 0, 0}, ENEMY_LAYER, false);
    SceneNode& twoColliders = MakeTarget("two colliders", {0, 0, -2});
    twoColliders.AddComponent<volley::SphereCollider>().SetRadius(0.3f);

    // Touching the node without health shows that the thing touched need not be damageable for the
    // blast to go off.
    Touch(arrow, scenery);
    EXPECT_EQ(Health(near), 75.0f);
    EXPECT_EQ(Health(edge), 75.0f) << "a collider that reaches into the sphere counts";
    EXPECT_EQ(Health(far), 100.0f);
    EXPECT_EQ(Health(otherLayer), 100.0f);
    EXPECT_EQ(Health(twoColliders), 50.0f) << "once per collider";
    // One hit each for near and edge, and two for the node with two colliders, which is why that
    // one drops from 100 to 100 - 2 * 25 = 50.
    EXPECT_EQ(Hits(), 4);
}

TEST_F(ExplosiveArrowTest, AKilledTargetIsThrownUpAndAwayOnlyWithRagdollOnAndARagdollBelowIt) {
    struct Case {
        const char* name;
        bool bEffectRagdoll;
        float damage;
        bool bRagdollOnChild; // else on the target itself
        bool bRagdoll;
        bool bThrown;
    };
    // Targets start with 100 hit points, so 150 damage kills and 25 leaves 75. Each of the last
    // three rows takes away one condition of the throw: the ragdoll effect, the kill, or the
    // ragdoll itself.
    const Case cases[] = {
        {"killed, ragdoll on the target", true, 150, false, true, true},
        {"killed, ragdoll on a child", true, 150, true, true, true},
        {"killed, ragdoll effect off", false, 150, false, true, false},
        {"survives the blast", true, 25, false, true, false},
        {"killed, no ragdoll anywhere", true, 150, false, false, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the targets of earlier cases out of this blast.
        engine->NewScene(c.name);
        boom.abilityDamage = c.damage;
        CrowAbility_ExplosiveArrow& arrow = MakeArrow({0, 0, 0}, {}, c.bEffectRagdoll);
        SceneNode& target = MakeTarget("enemy", {2, 0, 0});
        auto& body = target.AddComponent<volley::Rigidbody>();
        // The body starts kinematic, without gravity and fully frozen, the opposite of what a
        // throw leaves behind, so each check below proves a change or the lack of one.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        body.SetConstraints(volley::RigidbodyConstraints::FreezeAll());
        volley::Ragdoll* ragdoll = nullptr;
        if (c.bRagdoll) {
            SceneNode& holder = c.bRagdollOnChild ? target.CreateChild("Model") : target;
            ragdoll = &holder.AddComponent<volley::Ragdoll>();
            // The root is the target in both layouts, because the body to be thrown is there even
            // when the ragdoll sits on the child.
            ragdoll->SetRoot(&target);
        }
        Touch(arrow, target);
        if (c.bThrown) {
            EXPECT_EQ(ragdoll->MappingWeight(), 0.5f) << c.name;
            EXPECT_EQ(ragdoll->MuscleWeight(), 0.5f) << c.name;
            EXPECT_FALSE(body.IsKinematic()) << c.name;
            EXPECT_TRUE(body.UseGravity()) << c.name;
            EXPECT_EQ(body.Constraints(), volley::RigidbodyConstraints::None()) << c.name;
            EXPECT_EQ(body.Velocity(), (Vec3{20, 50, 0})) << c.name << ": 50 up and 20 away from the arrow, mass 1";
        } else {
            EXPECT_TRUE(body.IsKinematic()) << c.name;
            EXPECT_EQ(body.Velocity(), Vec3::Zero()) << c.name;
            if (ragdoll) {
                EXPECT_EQ(ragdoll->MuscleWeight(), 1.0f) << c.name;
            }
        }
    }
}

TEST_F(ExplosiveArrowTest, ADeadTargetIsHitAndThrownAgain) {
    boom.abilityDamage = 150.0f;
    CrowAbility_ExplosiveArrow& arrow = MakeArrow({0, 0, 0});
    // One blast an arrow: the second is a later arrow's, in the same step.
    CrowAbility_ExplosiveArrow& later = MakeArrow({0, 0, 0});
    SceneNode& target = MakeTarget("enemy", {0, 0, -3});
    auto& body = target.AddComponent<volley::Rigidbody>();
    target.AddComponent<volley::Ragdoll>();
    Touch(arrow, target);
    Touch(later, target);
    EXPECT_EQ(Hits(), 2);
    // Each throw adds 50 up and 20 away from the arrow, here along -z, so two give 100 and -40. No
    // frame runs between the touches and this check, so no physics step can alter the sum.
    EXPECT_EQ(body.Velocity(), (Vec3{0, 100, -40})) << "two throws";
}

TEST_F(ExplosiveArrowTest, ABlastWithNoHealthInRangeDamagesAndLogsNothing) {
    CrowAbility_ExplosiveArrow& arrow = MakeArrow({0, 0, 0});
    // The wall is on a layer in the mask and well inside the radius, so only its missing health
    // component keeps it from counting as a hit.
    SceneNode& wall = MakeTarget("scenery", {1, 0, 0}, ENEMY_LAYER, false);
    Touch(arrow, wall);
    EXPECT_EQ(Hits(), 0);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(ExplosiveArrowTest, OnHitEffectsStandFreeAtTheTouchedBoundsAndRemoveThemselves) {
    auto hit = MakeTemplate("Spark", true);
    // The test keeps ownership of the template and hands over a plain pointer, so hit has to
    // outlive the touch that spawns from it.
    boom.abilityParticleDataArray = {{hit.get(), CrowdAbilitySO::EParticleActivationType::EPT_OnHit}};
    CrowAbility_ExplosiveArrow& arrow = MakeArrow({0, 0, 0});
    SceneNode& target = MakeTarget("target", {3, 0, 0});
    Touch(arrow, target);
    SceneNode* spark = engine->ActiveScene().Find("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Parent(), nullptr);
    // The target's sphere is centred at x = 3 with radius 0.5, so the side facing the arrow at the
    // origin is at 2.5.
    EXPECT_EQ(spark->Position(), (Vec3{2.5f, 0, 0})) << "the touched collider's bounds point nearest the arrow";
    EXPECT_TRUE(spark->GetComponent<volley::ParticleSystem>()->IsPlaying());
    ASSERT_NE(spark->GetComponent<ParticleController>(), nullptr);
    // The Ref turns empty when the node is destroyed, so the node can be asked about after the
    // wait, when a plain pointer might dangle.
    const Ref<SceneNode> effect = spark;
    Frames(60);
    EXPECT_TRUE(!effect || !effect->ActiveInHierarchy()) << "gone (or back in the scene's pool) once its particles are";
}

TEST_F(ExplosiveArrowTest, LifetimeEffectsRideOnTheLastSpawnChildOrOnTheArrow) {
    auto trail = MakeTemplate("Trail", true);
    boom.abilityParticleDataArray = {{trail.get(), CrowdAbilitySO::EParticleActivationType::EPT_Lifetime}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> children;
        const char* expectedParent;
    };
    // The three tags that count differ but share the text Spawn, so the match is on part of the
    // tag. In the last row the untagged Model comes after Tail and is still passed over.
    const Case cases[] = {
        {"no Spawn child", {{"Model", "Untagged"}}, "Arrow"},
        {"one Spawn child", {{"Model", "Untagged"}, {"Tip", "ParticleSpawn"}}, "Tip"},
        {"the last Spawn child wins", {{"Tip", "SpawnPoint"}, {"Tail", "Spawn"}, {"Model", ""}}, "Tail"},
    };
    for (const Case& c : cases) {
        engine->NewScene(c.name);
        CrowAbility_ExplosiveArrow& arrow = MakeArrow({1, 2, 3}, c.children);
        SceneNode* effect = nullptr;
        // Looks at the arrow's direct children and at the first child of each. That is deep enough
        // because MakeArrow's children start out empty, so an effect placed under one becomes its
        // child 0.
        for (size_t i = 0; i < arrow.Node().ChildCount() && !effect; ++i) {
            SceneNode& child = arrow.Node().Child(i);
            if (child.Name() == "Trail") effect = &child;
            else if (child.ChildCount() > 0 && child.Child(0).Name() == "Trail") effect = &child.Child(0);
        }
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(effect->Parent()->Name(), c.expectedParent) << c.name;
        EXPECT_EQ(effect->Position(), (Vec3{1, 2, 3})) << c.name << ": started where the arrow is";
        EXPECT_EQ(effect->GetComponent<ParticleController>(), nullptr) << c.name << ": it goes with the arrow";
        EXPECT_TRUE(effect->GetComponent<volley::ParticleSystem>()->IsPlaying()) << c.name;
    }
}

TEST_F(ExplosiveArrowTest, TheAbilityModelReplacesThePlainModel) {
    auto modelRoot = std::make_unique<SceneNode>("Glow");
    // The plain model has no turn, so a result of 90 degrees can come only from the template.
    modelRoot->SetLocalRotation(Quat::Euler(0, 0, 90));
    auto model = std::make_unique<Template>("Glow", std::move(modelRoot));
    boom.abilityModelPrefab = model.get();

    SceneNode& arrow = engine->CreateNode("Arrow");
    SceneNode& holder = arrow.CreateChild("Holder");
    // The holder's own offset of 1 differs from the plain model's 0.3, so the check on the local
    // position below would notice if the two were mixed up or added to 1.3.
    holder.SetLocalPosition({0, 0, 1});
    holder.CreateChild("Plain").SetLocalPosition({0, 0, 0.3f});
    arrow.AddComponent<CrowAbility_ExplosiveArrow>().SetCrowdAbilitySO(&boom);
    Frames(1);
    // The plain model is not removed: it stays as child 0, switched off, and the new model follows
    // as child 1.
    ASSERT_EQ(holder.ChildCount(), 2u);
    SceneNode& glow = holder.Child(1);
    EXPECT_EQ(glow.Name(), "Glow");
    EXPECT_EQ(glow.LocalPosition(), (Vec3{0, 0, 0.3f})) << "where the plain model sat";
    EXPECT_NEAR(Quat::Angle(glow.LocalRotation(), Quat::Euler(0, 0, 90)), 0.0f, 1e-3f) << "the template's own turn";
    EXPECT_FALSE(holder.Child(0).ActiveSelf());
    EXPECT_TRUE(glow.ActiveSelf());

    // A holder with nothing in it keeps the new model on; the blast still works without one.
    engine->NewScene("empty holder");
    SceneNode& bare = engine->CreateNode("Arrow");
    bare.CreateChild("Holder");
    bare.AddComponent<CrowAbility_ExplosiveArrow>().SetCrowdAbilitySO(&boom);
    Frames(1);
    // With no plain model the new one is itself child 0, the place that is switched off in the
    // case above, so this catches a model that hides itself.
    ASSERT_EQ(bare.Child(0).ChildCount(), 1u);
    EXPECT_TRUE(bare.Child(0).Child(0).ActiveSelf()) << "the only model is the new one";
}

} // namespace
