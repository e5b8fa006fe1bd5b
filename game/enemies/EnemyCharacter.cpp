#include "game/enemies/EnemyCharacter.h"

#include "game/core/ConstantContainer.h"
#include "game/core/GameManager.h"
#include "game/crowd/CharacterTypeDefaults.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/PlayerPawn.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"
#include "game/enemies/SpawnedBy.h"
#include "game/enemies/WaveSpawner.h"

#include "engine/data/BuildSettings.h"
#include "engine/physics/Collider.h"

#include <array>
#include <cmath>
#include <cstdio>

using Triggers = ConstantContainer::AnimatorTriggerNames;

void EnemyCharacter::Describe(FieldVisitor& v) {
    v.Field("characterTypes", characterTypes);
    v.Field("anim", anim);
    v.Field("targetPlayer", targetPlayer);
    v.Field("attackPoint", attackPoint, Required);
    v.Field("minDistToCastleWall", minDistToCastleWall, Range{0.0f, 1000.0f});
    v.Field("deathParticle", deathParticle);
}

void EnemyCharacter::OnCreate() {
    Character::OnCreate();
    if (!anim) anim = GetComponent<volley::Animator>();
    if (GameManager* manager = GameManager::instance.UnsafeGet()) targetCastleWall = manager->CastleWall();
}

void EnemyCharacter::OnFirstFrame() {
    Character::OnFirstFrame();
    rb->SetUseGravity(false);
    rb->SetConstraints(volley::RigidbodyConstraints::FreezeRotation());
    const int layer = Engine::Current().Build().NameToLayer(ConstantContainer::LayerNames::ENEMY_PAWN);
    if (layer >= 0) Node().SetLayer(layer);
    enemyAttackType = targetPlayer ? EEnemyAttackType::EEAT_Range : EEnemyAttackType::EEAT_Melee;
    // Ties keep the earlier type.
    const CharacterTypeDefaults* longest = nullptr;
    for (const Ref<CharacterTypeDefaults>& type : characterTypes)
        if (!longest || type->AttackRange() > longest->AttackRange()) longest = type.Get();
    if (longest) cooldown = longest->AttackRate();
    StartRoutine(CO_Cooldown(cooldown));
    SetAnimTrigger(Triggers::ANIM_RUN);
}

void EnemyCharacter::OnPhysicsStep() {
    // A decided level: the enemies left stand where they are, as when their target is gone.
    if (GameManager::LevelOver() && enemyState != EEnemyCharacterState::EEC_Dead) {
        TargetDead();
        return;
    }
    // Only the z coordinates count: the wall spans the field across x.
    if (enemyState == EEnemyCharacterState::EEC_Moving &&
        minDistToCastleWall < Node().Position().z - targetCastleWall->Position().z)
        Move();
}

bool EnemyCharacter::AtItsStopByTheWall() const {
    // Stopped: the walk's own test (OnPhysicsStep), the other way round.
    const Vec3 own = Node().Position();
    if (!targetCastleWall || own.z - targetCastleWall->Position().z > minDistToCastleWall) return false;
    // And nearer the wall than any arrow can fall: the crowd's arrows land its attack range
    // ahead of it, and it may stand no nearer the wall than its field lets it.
    const GameManager* game = GameManager::instance.UnsafeGet();
    CrowdController* crowd = game ? game->PlayerCrowdController().UnsafeGet() : nullptr;
    PlayerPawn* leader = crowd ? crowd->GetComponent<PlayerPawn>() : nullptr;
    if (!leader) return false;
    const float nearestStand = leader->ClampToField(Vec3{own.x, 0.0f, targetCastleWall->Position().z}).z;
    return own.z < nearestStand + crowd->CrowdAttackRange() - ARROW_LANDING_SLACK;
}

void EnemyCharacter::Move() {
    // The step goes along the facing from before the turn, so the first step after an attack
    // follows the attack direction.
    const Vec3 forward = Node().Forward();
    rb->MovePosition(Node().Position() +
                     forward * (characterTypes.at(0)->MovementSpeed() * speedScale) * Time::DeltaTime());
    if (forward != Vec3::Back()) Node().SetRotation(Quat::LookRotation(Vec3::Back()));
}

void EnemyCharacter::SetSpeedScale(float scale) {
    if (std::isfinite(scale) && scale > 0.0f) speedScale = scale;
}

void EnemyCharacter::SetPowerScale(float scale) {
    if (std::isfinite(scale) && scale > 0.0f) powerScale = scale;
}

Routine EnemyCharacter::CO_Cooldown(float seconds) {
    co_await WaitForSeconds{seconds};
    if (enemyState != EEnemyCharacterState::EEC_Dead) InitAttack();
}

void EnemyCharacter::InitAttack() {
    if (enemyState == EEnemyCharacterState::EEC_Dead) return;
    const SceneNode& crowd = *GameManager::instance->PlayerCrowd();
    // No archer left: the attack cycle ends for good, but a walking enemy walks on to the wall.
    if (crowd.ChildCount() == 0) return;
    // Dead archers leave the crowd node, so the first child is alive.
    targetPlayer = &crowd.Child(0);
    if (!CheckDistanceToAttack()) {
        StartRoutine(CO_Cooldown(cooldown));
        return;
    }
    volley::Log::Info("ENEMY ATTACK");
    if (Node().Forward() != attackDirection) Node().SetRotation(Quat::LookRotation(attackDirection));
    SetAnimTrigger(enemyAttackType == EEnemyAttackType::EEAT_Range ? Triggers::ANIM_ATTACK : Triggers::ANIM_ATTACKMELEE);
    enemyState = EEnemyCharacterState::EEC_Attacking;
}

bool EnemyCharacter::CheckDistanceToAttack() {
    const Vec3 own = Node().Position();
    for (const Ref<CharacterTypeDefaults>& ref : characterTypes) {
        const CharacterTypeDefaults& type = *ref;
        if (type.CharType() == CharacterType::CT_Melee) {
            const Vec3 wall = targetCastleWall->Position();
            const float reach = type.AttackRange() + capsuleCollider->Radius() * Node().LocalScale().x;
            if (own.z - wall.z > reach) continue;
            // %g is what a stream prints for a float by default; this one needs no heap.
            std::array<char, 96> line{};
            std::snprintf(line.data(), line.size(), "ENEMY ATTACK:: MELEE %g %g",
                          static_cast<double>(Vec3::Distance(own, wall)), static_cast<double>(type.AttackRange()));
            volley::Log::Info(line.data());
            cooldown = type.AttackRate();
            attackDirection = Vec3{0.0f, 0.0f, (wall - own).Normalized().z};
            rb->SetConstraints(volley::RigidbodyConstraints::FreezeAll());
            enemyAttackType = EEnemyAttackType::EEAT_Melee;
            return true;
        }
        if (AtItsStopByTheWall()) {
            // Out of the arrows' reach for good: left to throw at the crowd it could never be
            // killed, and its wave, and so the level, would never end. It strikes the wall.
            cooldown = type.AttackRate();
            attackDirection = Vec3{0.0f, 0.0f, (targetCastleWall->Position() - own).Normalized().z};
            rb->SetConstraints(volley::RigidbodyConstraints::FreezeAll());
            enemyAttackType = EEnemyAttackType::EEAT_Melee;
            volley::Log::Info("ENEMY ATTACK:: WALL");
            return true;
        }
        if (!targetPlayer) continue;
        const Vec3 target = targetPlayer->Position();
        // Signed: an archer behind the enemy is always in range.
        if (own.z - target.z > type.AttackRange()) continue;
        cooldown = type.AttackRate();
        const Vec3 toTarget = (target - own).Normalized();
        attackDirection = Vec3{toTarget.x, 0.0f, toTarget.z};
        rb->SetVelocity(Vec3::Zero());
        volley::Log::Info("ENEMY ATTACK:: DISTANCE");
        enemyAttackType = EEnemyAttackType::EEAT_Range;
        return true;
    }
    return false;
}

void EnemyCharacter::Attack() {
    if (enemyState == EEnemyCharacterState::EEC_Dead || GameManager::LevelOver()) return;
    if (enemyAttackType == EEnemyAttackType::EEAT_Melee) AttackMelee();
    else if (!spawnedProjectile) AttackProjectile();
    else ThrowProjectile();
}

void EnemyCharacter::AttackMelee() {
    HealthComponent* wall = targetCastleWall ? targetCastleWall->GetComponent<HealthComponent>() : nullptr;
    if (!wall || !wall->IsAlive()) {
        TargetDead();
        return;
    }
    float damage = 0.0f;
    bool bHasMelee = false;
    for (const Ref<CharacterTypeDefaults>& type : characterTypes)
        if (type->CharType() == CharacterType::CT_Melee) {
            damage += type->AttackPower();
            bHasMelee = true;
        }
    // A thrower at the wall strikes it with what it would have thrown.
    if (!bHasMelee)
        for (const Ref<CharacterTypeDefaults>& type : characterTypes) damage += type->AttackPower();
    wall->ApplyDamage(damage * powerScale);
}

void EnemyCharacter::AttackProjectile() {
    // A removed archer reads as an empty Ref: as dead as one whose health ran out.
    HealthComponent* health = targetPlayer ? targetPlayer->GetComponent<HealthComponent>() : nullptr;
    if (!health || !health->IsAlive()) {
        TargetDead();
        return;
    }
    const CharacterTypeDefaults* type = LastRangeType();
    if (!type) return;
    SceneNode& hand = *attackPoint;
    SceneNode& thrown = Engine::Current().Instantiate(*type->AttackObject(), hand.Position(), hand.Rotation(), &hand);
    spawnedProjectile = thrown.GetComponent<Projectile>();
    // It rides in the hand until the throw.
    if (auto* body = thrown.GetComponent<volley::Rigidbody>()) body->SetKinematic(true);
    if (auto* collider = thrown.GetComponent<volley::Collider>()) collider->SetEnabled(false);
}

void EnemyCharacter::ThrowProjectile() {
    Projectile* projectile = spawnedProjectile.UnsafeGet();
    if (!projectile) return;
    // The archer may have been removed since the projectile was taken; its place is gone with it.
    // The projectile stays in the hand and leaves with the enemy.
    if (!targetPlayer) {
        TargetDead();
        return;
    }
    const CharacterTypeDefaults* type = LastRangeType();
    const float damage = type ? type->AttackPower() * powerScale : 0.0f;
    SceneNode& thrown = projectile->Node();
    thrown.SetParent(nullptr, true);
    if (auto* body = thrown.GetComponent<volley::Rigidbody>()) body->SetKinematic(false);
    if (auto* collider = thrown.GetComponent<volley::Collider>()) collider->SetEnabled(true);
    projectile->Init(targetPlayer->Position(), THROW_ANGLE, ConstantContainer::LayerNames::ENEMY_PROJECTILE, damage);
    spawnedProjectile = nullptr;
}

void EnemyCharacter::AttackEnd() {
    if (enemyState == EEnemyCharacterState::EEC_Dead) return;
    ResumeAfterAttack();
}

Routine EnemyCharacter::CO_AttackEnd() {
    co_await WaitForSeconds{cooldown * 0.5f};
    if (!Enabled()) co_return;
    ResumeAfterAttack();
}

void EnemyCharacter::ResumeAfterAttack() {
    // A melee enemy stays put, frozen, for the rest of its life.
    if (enemyAttackType == EEnemyAttackType::EEAT_Range) {
        SetAnimTrigger(Triggers::ANIM_RUN);
        enemyState = EEnemyCharacterState::EEC_Moving;
    }
    StartRoutine(CO_Cooldown(cooldown));
}

void EnemyCharacter::TargetDead() {
    StopAllRoutines();
    SetAnimTrigger(Triggers::ANIM_IDLE);
    // Disabled: no walking and no attempts; the health signal still reaches OnDeadHandler, and
    // routines still start on a disabled component, so the death sequence works.
    SetEnabled(false);
}

void EnemyCharacter::OnDeadHandler() {
    enemyState = EEnemyCharacterState::EEC_Dead;
    // Leaves the wave's holder node.
    Node().SetParent(nullptr, true);
    StopAllRoutines();
    SetAnimTrigger(Triggers::ANIM_DEAD);
    volley::Log::Warning("ENEMY DEAD");
    rb->SetKinematic(true);
    capsuleCollider->SetEnabled(false);
    StartRoutine(CO_Death());
}

Routine EnemyCharacter::CO_Death() {
    co_await WaitUntil{[this] { return bDeadAnimEnd; }};
    ReportKillToSpawner();
    if (volley::ParticleSystem* particle = deathParticle.UnsafeGet()) {
        particle->Play(true);
        // Stays until the longest-lived particle of the effect can have died.
        Engine::Current().Destroy(Node(), volley::ParticleSystem::LargestStartLifetime(particle->Node()) + 0.1f);
    } else {
        Character::OnDeadHandler();
    }
}

void EnemyCharacter::ReportKillToSpawner() {
    // The spawner either writes `waveSpawner` or leaves a SpawnedBy on the node.
    Ref<WaveSpawner> owner = waveSpawner;
    if (!owner)
        if (const SpawnedBy* by = GetComponent<SpawnedBy>()) owner = by->waveSpawner;
    if (WaveSpawner* alive = owner.UnsafeGet()) alive->EnemyDead();
}

void EnemyCharacter::SetAnimTrigger(const char* trigger) {
    if (anim) anim->SetTrigger(trigger);
}

const CharacterTypeDefaults* EnemyCharacter::LastRangeType() const {
    const CharacterTypeDefaults* last = nullptr;
    for (const Ref<CharacterTypeDefaults>& type : characterTypes)
        if (type->CharType() == CharacterType::CT_Range) last = type.Get();
    return last;
}
