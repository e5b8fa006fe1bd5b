#pragma once
// Projectile: a shot. Init puts it on a physics layer, launches it and shows a target
// indicator at the landing point; the first contact of any kind damages what has health and
// removes the projectile with its indicator. Arrows and indicators come from the scene's pool
// and go back to it (see ScenePool).

#include "game/core/EngineTypes.h"
#include "game/toolkit/IRecyclable.h"

#include "engine/physics/Collider.h"

#include <string>

class ProjectileMovement;

class Projectile : public Component, public IRecyclable {
public:
    void Describe(FieldVisitor& visitor) override;

    void Init(Vec3 targetPos, float angle, const std::string& layerName, float damage);
    float AttackPower() const { return attackPower; }
    const Ref<SceneNode>& SpawnedTargetIndicator() const { return spawnedTargetIndicator; }

    void ResetForReuse() override;
    void OnReturnedToPool() override;

protected:
    void OnCreate() override;
    void OnTriggerEnter(volley::Collider& other) override;
    void OnDestroy() override;

private:
    Ref<Template> targetIndicator;
    Ref<ProjectileMovement> projectileMovement;
    float attackPower = 0.0f;
    Ref<SceneNode> spawnedTargetIndicator;
    bool bSpent = false;
};
