// A projectile hits once: several contacts in one physics step (two enemies touching its
// sphere, one enemy's collider met twice) deal its damage, and an explosive arrow's blast,
// only for the first of them.

#include "game/abilities/AbilityFixture.h"

#include "game/abilities/AbilityRegistry.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"

#include "engine/data/BuildSettings.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using abilitytest::AbilityLevelTest;

namespace {

class ProjectileContactsTest : public AbilityLevelTest {
protected:
    HealthComponent& Target(const char* name, Vec3 at) {
        SceneNode& target = engine->CreateNode(name);
        target.SetActive(false);
        target.SetPosition(at);
        target.AddComponent<volley::Rigidbody>().SetKinematic(true);
        target.AddComponent<volley::CapsuleCollider>().SetRadius(0.3f);
        HealthComponent& health = target.AddComponent<HealthComponent>();
        target.SetLayer(engine->Build().NameToLayer("EnemyPawn"));
        target.SetActive(true);
        return health;
    }
};

TEST_F(ProjectileContactsTest, ManyContactsInOneStepHitOnce) {
    struct Case {
        const char* what;
        bool bExplosive;
    };
    const Case cases[] = {{"a plain arrow", false}, {"an explosive arrow", true}};
    for (const Case& c : cases) {
        // The two targets stand 3 units apart, at x 1.5 and -1.5, with the arrow midway between
        // them at x 0.
        HealthComponent& first = Target("first", {1.5f, 0, 30});
        HealthComponent& second = Target("second", {-1.5f, 0, 30});
        SceneNode& arrow = engine->Instantiate(engine->Assets().LoadTemplate("Arrow"), {0, 0.5f, 30}, Quat::Identity());
        arrow.GetComponent<Projectile>()->Init({0, 0.5f, 40}, 45, "CrowdProjectile", 10);
        if (c.bExplosive) {
            ASSERT_TRUE(AbilityRegistry::Arm(arrow, Boom())) << c.what;
        }
        Frames(1); // contacts reach components after their first frame

        volley::Collider& firstCollider = *first.Node().GetComponent<volley::Collider>();
        // Contacts are dispatched by hand, so their number and order do not depend on the physics
        // step.
        engine->DispatchTriggerEnter(arrow, firstCollider);
        // Health after the first contact is the baseline: the two later contacts must leave both
        // values exactly here.
        const float firstAfterOne = first.CurrentHealth(), secondAfterOne = second.CurrentHealth();
        EXPECT_LT(firstAfterOne, first.MaxHealth()) << c.what;
        // The arrow has touched only the first target so far, so damage on the second can come
        // only from the blast. A plain arrow gets no such check.
        if (c.bExplosive) {
            EXPECT_LT(secondAfterOne, second.MaxHealth()) << c.what << ": the blast reaches both";
        }
        // Covers both repeats: a different enemy's collider, then the collider that was already
        // hit.
        engine->DispatchTriggerEnter(arrow, *second.Node().GetComponent<volley::Collider>());
        engine->DispatchTriggerEnter(arrow, firstCollider);
        EXPECT_FLOAT_EQ(first.CurrentHealth(), firstAfterOne) << c.what;
        EXPECT_FLOAT_EQ(second.CurrentHealth(), secondAfterOne) << c.what;
        EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0) << c.what;

        // Both cases share one scene and use the same spots, so this pair has to be gone before
        // the next case places its own.
        engine->Destroy(first.Node());
        engine->Destroy(second.Node());
        Frames(1);
    }
}

} // namespace
