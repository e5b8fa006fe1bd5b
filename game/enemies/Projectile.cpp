#include "game/enemies/Projectile.h"

#include "game/core/GameManager.h"

#include "game/abilities/CrowAbility_ExplosiveArrow.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/ProjectileMovement.h"
#include "game/toolkit/ScenePool.h"

#include "engine/audio/Audio.h"
#include "engine/data/BuildSettings.h"
#include "engine/render/WorldEffects.h"

void Projectile::Describe(FieldVisitor& v) {
    v.Field("targetIndicator", targetIndicator);
}

void Projectile::OnCreate() {
    projectileMovement = GetComponent<ProjectileMovement>();
}

void Projectile::Init(Vec3 targetPos, float angle, const std::string& layerName, float damage) {
    const int layer = Engine::Current().Build().NameToLayer(layerName);
    // An unknown layer name is only logged: the node keeps its present layer and the shot is
    // launched all the same.
    if (layer < 0) volley::Log::Warning("projectile layer \"" + layerName + "\" is not in the build's layers");
    else Node().SetLayer(layer);
    projectileMovement->Init(targetPos, angle, damage);
    attackPower = damage;
    if (targetIndicator) {
        // The marker stands half a unit off the target on each axis: a target of (2, 0, 5) puts it
        // at (2.5, 0.5, 5.5).
        SceneNode& indicator = ScenePool::Spawn(*targetIndicator, targetPos + Vec3{0.5f, 0.5f, 0.5f}, Quat::Identity());
        // Abilities are normally attached after Init, so this sees one only when armed earlier.
        const CrowAbility_ExplosiveArrow* explosive = GetComponent<CrowAbility_ExplosiveArrow>();
        if (explosive && explosive->CrowdAbilitySO())
            indicator.SetLocalScale(Vec3::One() * explosive->CrowdAbilitySO()->AbilityEffectArea());
        else
            indicator.SetLocalScale(Node().LocalScale());
        spawnedTargetIndicator = &indicator;
    }
}

void Projectile::OnTriggerEnter(volley::Collider& other) {
    // One contact per projectile: later contacts in the same step find it spent.
    if (bSpent) return;
    bSpent = true;
    volley::Audio::Play(volley::SoundId::SI_ArrowHit, 0.6f);
    HealthComponent* health = other.Node().GetComponent<HealthComponent>();
    volley::WorldEffects::AddBurst(Node().Position(), health ? volley::Color{1.0f, 0.9f, 0.7f, 1.0f} : volley::Color{0.55f, 0.45f, 0.3f, 1.0f});
    // Once the level is decided, what is still in the air lands harmlessly.
    if (health && !GameManager::LevelOver()) health->ApplyDamage(attackPower);
    ScenePool::Release(Node());
}

void Projectile::OnDestroy() {
    if (spawnedTargetIndicator) ScenePool::Release(*spawnedTargetIndicator);
}

// A reused object still holds the values of its last flight. A bSpent left true, for one, would
// make the new shot ignore its contacts.
void Projectile::ResetForReuse() {
    projectileMovement = GetComponent<ProjectileMovement>();
    attackPower = 0.0f;
    spawnedTargetIndicator = nullptr;
    bSpent = false;
}

void Projectile::OnReturnedToPool() {
    if (spawnedTargetIndicator) ScenePool::Release(*spawnedTargetIndicator);
    // Emptied so that a later OnDestroy does not release the same marker a second time.
    spawnedTargetIndicator = nullptr;
}
