// A pickup whose ability asset is missing from its data is still collected, grants nothing,
// and leaves every later shot as it would have been.

#include "game/abilities/AbilityFixture.h"

#include "game/abilities/CrowAbility_ExplosiveArrow.h"
#include "game/enemies/Projectile.h"

#include "engine/physics/SphereCollider.h"

using abilitytest::AbilityLevelTest;

namespace {

class PickupWithoutAbilityTest : public AbilityLevelTest {};

TEST_F(PickupWithoutAbilityTest, GrantsNothingAndBreaksNoLaterShot) {
    temp.Write("assets/templates/EmptyPickup.json", R"({"name": "EmptyPickup", "components": [
        {"type": "SphereCollider", "radius": 1}, {"type": "ExplosiveArrow_Powerup"}], "children": [{"name": "Model"}]})");
    SceneNode& pickup = engine->Instantiate(engine->Assets().LoadTemplate("EmptyPickup"), {4, 2, 6}, Quat::Identity());
    SceneNode& rock = engine->CreateNode("a stray rock");
    rock.AddComponent<volley::SphereCollider>();
    Frames(2);
    const Ref<SceneNode> alive = &pickup;
    engine->DispatchTriggerEnter(pickup, *rock.GetComponent<volley::Collider>());
    Frames(1);
    EXPECT_FALSE(alive) << "collected all the same";
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty());

    auto shoot = [&] {
        const size_t before = engine->FindAll<Projectile>().size();
        Archer().Attack();
        const std::vector<Projectile*> arrows = engine->FindAll<Projectile>();
        EXPECT_EQ(arrows.size(), before + 1);
        return arrows.empty() ? nullptr : arrows.back();
    };
    Projectile* plain = shoot();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Node().GetComponent<CrowAbility_ExplosiveArrow>(), nullptr);
    // A real pickup after it works as ever.
    Controller().AddAbility(Boom());
    RunUntil(Time::GameTime(), 0.6f); // past the attack pause
    Projectile* armed = shoot();
    ASSERT_NE(armed, nullptr);
    EXPECT_NE(armed->Node().GetComponent<CrowAbility_ExplosiveArrow>(), nullptr);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
