#pragma once
// CrowAbility_ExplosiveArrow: the explosive arrow. Attached to a crowd arrow after its launch
// (see AbilityRegistry::Arm), with the ability asset set before the arrow's first frame.
//
// First frame: the arrow's last direct child whose tag contains "Spawn" becomes the spawn point
// of the travelling effects (none: they ride on the arrow itself); the asset's Lifetime effects
// start there; and the asset's model, if any, replaces the arrow's plain model (the first child
// of the arrow's first child), which is switched off.
//
// Each contact: the OnHit effects play, free-standing, at the touched collider's bounds point
// nearest the arrow; then every collider on the asset's layers within abilityEffectArea of the
// arrow whose node has a HealthComponent takes abilityDamage (once per collider, logging
// "HIT!!!!"). When that leaves it dead and bEffectRagdoll is on, its ragdoll goes limp and its
// body is thrown up and away from the arrow. A target already dead is hit and thrown again.

#include "game/abilities/CrowdAbilityBase.h"

#include "engine/physics/Collider.h"

class CrowAbility_ExplosiveArrow : public CrowdAbilityBase {
public:
    /// Ragdoll mapping and muscle weight of a thrown target, 0..1.
    static constexpr float RAGDOLL_WEIGHT = 0.5f;
    /// Impulse on a thrown target: straight up, plus away from the arrow, mass units x world
    /// units per second.
    static constexpr float THROW_UP_IMPULSE = 50.0f;
    static constexpr float THROW_AWAY_IMPULSE = 20.0f;

    void Describe(FieldVisitor& visitor) override;

    /// Whether killed targets are thrown as ragdolls.
    bool bEffectRagdoll = true;

    /// Where the Lifetime effects ride; empty when the arrow has no "Spawn" child.
    const Ref<SceneNode>& ParticleSpawnPoint() const { return particleSpawnPoint; }

protected:
    void OnFirstFrame() override;
    void OnTriggerEnter(volley::Collider& other) override;

private:
    /// Creates and plays one effect at `spawnPos` (world; the zero vector means the arrow's
    /// position). With `bHasParent` it rides on the spawn point (or the arrow); without, it
    /// stands free and removes itself through a ParticleController.
    void SpawnNPlayParticle(const Ref<Template>& particleToSpawn, Vec3 spawnPos, bool bHasParent);
    void SwapModel(const Template& model);
    void Throw(SceneNode& target) const;

    Ref<SceneNode> particleSpawnPoint;
    // Several contacts can reach the arrow in one physics step, before it is gone.
    bool bExploded = false;
};
