/*
 * Loads the game's real asset folder and checks that the ability data and effect templates in it
 * fit the code that uses them. One test reads the ExplosiveArrow asset field by field; the other
 * instantiates five templates and follows the links between the resulting objects. Both start from
 * the engine that SetUp builds over the source assets.
 */
#include "support/EngineFixture.h"

#include "game/abilities/AbilityRegistry.h"
#include "game/abilities/CrowdAbilitySO.h"
#include "game/abilities/ExplosiveArrow_Powerup.h"
#include "game/effects/ShatteredObject.h"

#include "engine/data/AssetStore.h"
#include "engine/data/BuildSettings.h"
#include "engine/render/ParticleSystem.h"

using testsupport::EngineTest;

namespace {

class ShippedAbilityDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
    }
};

TEST_F(ShippedAbilityDataTest, TheExplosiveArrowAssetNamesARegisteredAbilityAndHitsEnemies) {
    const CrowdAbilitySO& ability = engine->Assets().Load<CrowdAbilitySO>("ExplosiveArrow");
    EXPECT_TRUE(AbilityRegistry::Holds(ability.AbilityName()));
    // Compares the whole mask, so a second layer in the asset fails as surely as a missing one.
    EXPECT_EQ(ability.LayerMask(), volley::LayerMask::Of(engine->Build().NameToLayer("EnemyPawn")));
    EXPECT_GT(ability.AbilityDuration(), 0.0f);
    // Stops here on an empty array, because the next check indexes entry 0.
    ASSERT_FALSE(ability.AbilityParticleDataArray().empty());
    EXPECT_GT(volley::ParticleSystem::LargestStartLifetime(ability.AbilityParticleDataArray()[0].particle->Root()), 0.0f);
    EXPECT_TRUE(ability.AbilityModelPrefab());
}

TEST_F(ShippedAbilityDataTest, TheEffectTemplatesLoadAndInstantiate) {
    for (const char* name : {"PowerUpPickup", "ShatteredObject", "Shredder", "ExplosionParticle", "ExplosiveArrowModel"}) {
        SceneNode& node = engine->Instantiate(engine->Assets().LoadTemplate(name), {0, 0, 0}, Quat::Identity());
        EXPECT_EQ(node.Name(), name);
    }
    const auto* pickup = engine->FindFirst<ExplosiveArrow_Powerup>();
    ASSERT_NE(pickup, nullptr);
    // Compares addresses: the pickup must refer to the very object the store returns for that
    // name.
    EXPECT_EQ(pickup->CrowAbilitySO().UnsafeGet(), &engine->Assets().Load<CrowdAbilitySO>("ExplosiveArrow"));
    const auto* shattered = engine->FindFirst<ShatteredObject>();
    ASSERT_NE(shattered, nullptr);
    EXPECT_EQ(shattered->ShatteredParent()->ChildCount(), 4u);
    Frames(2);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
