#include "game/enemies/Projectile.h"

#include "game/enemies/HealthComponent.h"
#include "game/enemies/ProjectileMovement.h"

#include "engine/data/BuildSettings.h"

void Projectile::Describe(FieldVisitor& v) {
    v.Field("targetIndicator", targetIndicator);
}

void Projectile::OnCreate() {
    projectileMovement = GetComponent<ProjectileMovement>();
}

void Projectile::Init(Vec3 targetPos, float angle, const std::string& layerName, float damage) {
    const int layer = Engine::Current().Build().NameToLayer(layerName);
    if (layer < 0) volley::Log::Warning("projectile layer \"" + layerName + "\" is not in the build's layers");
    else Node().SetLayer(layer);
    projectileMovement->Init(targetPos, angle, damage);
    attackPower = damage;
    if (targetIndicator) {
        SceneNode& indicator = Engine::Current().Instantiate(*targetIndicator, targetPos + Vec3{0.5f, 0.5f, 0.5f}, Quat::Identity());
        // The explosive arrow's area scales the marker; that ability arrives with the abilities.
        indicator.SetLocalScale(Node().LocalScale());
        spawnedTargetIndicator = &indicator;
    }
}

void Projectile::OnTriggerEnter(volley::Collider& other) {
    // One contact per projectile: later contacts in the same step find it spent.
    if (bSpent) return;
    bSpent = true;
    if (HealthComponent* health = other.Node().GetComponent<HealthComponent>()) health->ApplyDamage(attackPower);
    Engine::Current().Destroy(Node());
}

void Projectile::OnDestroy() {
    if (spawnedTargetIndicator) Engine::Current().Destroy(*spawnedTargetIndicator);
}
