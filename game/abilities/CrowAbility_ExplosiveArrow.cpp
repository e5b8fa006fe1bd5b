#include "game/abilities/CrowAbility_ExplosiveArrow.h"

#include "game/core/GameManager.h"
#include "game/effects/ParticleController.h"
#include "game/enemies/HealthComponent.h"
#include "game/toolkit/ScenePool.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldEffects.h"

#include <vector>

void CrowAbility_ExplosiveArrow::Describe(FieldVisitor& v) {
    CrowdAbilityBase::Describe(v);
    v.Field("bEffectRagdoll", bEffectRagdoll);
}

void CrowAbility_ExplosiveArrow::OnFirstFrame() {
    SceneNode& arrow = Node();
    for (size_t i = 0; i < arrow.ChildCount(); ++i)
        if (arrow.Child(i).Tag().find("Spawn") != std::string::npos) particleSpawnPoint = &arrow.Child(i);

    const ::CrowdAbilitySO& ability = *crowdAbilitySO;
    for (const ::CrowdAbilitySO::AbilityParticleData& entry : ability.AbilityParticleDataArray())
        if (entry.activationType == ::CrowdAbilitySO::EParticleActivationType::EPT_Lifetime)
            SpawnNPlayParticle(entry.particle, Vec3::Zero(), true);

    if (const Template* model = ability.AbilityModelPrefab().UnsafeGet()) SwapModel(*model);
}

void CrowAbility_ExplosiveArrow::SwapModel(const Template& model) {
    // An arrow without a holder child has nowhere to put the model; it keeps its own look.
    if (Node().ChildCount() == 0) return;
    SceneNode& holder = Node().Child(0);
    // Read the plain model before the new one joins the holder, or an empty holder would hand
    // back the new model as the one to switch off.
    SceneNode* plain = holder.ChildCount() > 0 ? &holder.Child(0) : nullptr;
    const SceneNode& root = model.Root();
    SceneNode& instance = ScenePool::Spawn(model, holder.TransformPoint(root.LocalPosition()),
                                           holder.Rotation() * root.LocalRotation(), &holder);
    if (!plain) return;
    instance.SetLocalPosition(plain->LocalPosition());
    plain->SetActive(false);
}

void CrowAbility_ExplosiveArrow::SpawnNPlayParticle(const Ref<Template>& particleToSpawn, Vec3 spawnPos, bool bHasParent) {
    SceneNode* parent = nullptr;
    if (bHasParent) parent = particleSpawnPoint ? particleSpawnPoint.UnsafeGet() : &Node();
    if (spawnPos == Vec3::Zero()) spawnPos = Node().Position();
    // A free-standing effect comes from the scene's pool and goes back through its controller.
    SceneNode& effect = parent ? Engine::Current().Instantiate(*particleToSpawn, spawnPos, Quat::Identity(), parent)
                               : ScenePool::Spawn(*particleToSpawn, spawnPos, Quat::Identity());
    if (auto* system = effect.GetComponent<volley::ParticleSystem>()) system->Play(true);
    if (!parent) effect.AddComponent<ParticleController>();
}

void CrowAbility_ExplosiveArrow::OnTriggerEnter(volley::Collider& other) {
    // One blast per arrow, like the plain arrow's one hit.
    if (bExploded) return;
    bExploded = true;
    volley::Audio::Play(volley::SoundId::SI_Explosion);
    volley::WorldEffects::AddShake(0.35f);
    const ::CrowdAbilitySO& ability = *crowdAbilitySO;
    const Vec3 center = Node().Position();
    for (const ::CrowdAbilitySO::AbilityParticleData& entry : ability.AbilityParticleDataArray())
        if (entry.activationType == ::CrowdAbilitySO::EParticleActivationType::EPT_OnHit)
            SpawnNPlayParticle(entry.particle, other.ClosestPointOnBounds(center), false);

    const std::vector<Ref<volley::Collider>> hits =
        Engine::Current().Physics().OverlapSphere(center, ability.AbilityEffectArea(), ability.LayerMask());
    for (const Ref<volley::Collider>& hit : hits) {
        // A death earlier in this loop may have switched a later target off.
        volley::Collider* collider = hit.UnsafeGet();
        if (!collider) continue;
        SceneNode& target = collider->Node();
        HealthComponent* health = target.GetComponent<HealthComponent>();
        if (!health || GameManager::LevelOver()) continue;
        health->ApplyDamage(ability.AbilityDamage());
        volley::Log::Info("HIT!!!!");
        if (bEffectRagdoll && !health->IsAlive()) Throw(target);
    }
}

void CrowAbility_ExplosiveArrow::Throw(SceneNode& target) const {
    volley::Ragdoll* ragdoll = target.GetComponentInChildren<volley::Ragdoll>();
    if (!ragdoll) return;
    ragdoll->SetMappingWeight(RAGDOLL_WEIGHT);
    ragdoll->SetMuscleWeight(RAGDOLL_WEIGHT);
    volley::Rigidbody* body = target.GetComponent<volley::Rigidbody>();
    if (!body) return;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetConstraints(volley::RigidbodyConstraints::None());
    // A target right on the arrow gets no sideways part: Normalized() of zero is zero.
    const Vec3 away = (target.Position() - Node().Position()).Normalized();
    body->AddImpulse(Vec3::Up() * THROW_UP_IMPULSE + away * THROW_AWAY_IMPULSE);
}
