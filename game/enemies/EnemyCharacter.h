#pragma once
// EnemyCharacter: one enemy of a wave. It walks along -z towards the castle wall and, every
// `cooldown` seconds, tries an attack: a blow on the wall when a melee type reaches it, or a
// throw at the first archer of the crowd when a ranged type does. It fights by animation: the
// state changes set animator triggers, and the clips' events (through EnemyAnimEventsCont) call
// Attack and AttackEnd back. At death it plays its death clip, reports the kill to its spawner,
// plays its death particles and removes itself.
//
// The node carries a Rigidbody, a CapsuleCollider and a HealthComponent, and needs a
// GameManager in the scene with its wall and crowd nodes.
//
//   state           physics step                  cooldown elapsed, a type in range
//   EEC_Moving      walks while far from the wall  -> EEC_Attacking ("Attack" / "AttackMelee")
//   EEC_Attacking   stands                         attacks again (melee never walks again)
//   EEC_Dead        stands                         never
//
// A ranged attack clip raises two attack events: the first takes a projectile into the hand,
// the second throws it; AttackEnd then sends the enemy walking again.

#include "game/crowd/Character.h"
#include "game/enemies/EEnemyAttackType.h"
#include "game/enemies/EEnemyCharacterState.h"

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

class CharacterTypeDefaults;
class Projectile;
class WaveSpawner;

class EnemyCharacter : public Character {
public:
    /// Elevation of a throw, degrees.
    static constexpr float THROW_ANGLE = 60.0f;
    /// How far short of their landing place arrows still strike a body, units.
    static constexpr float ARROW_LANDING_SLACK = 1.0f;

    void Describe(FieldVisitor& visitor) override;

    /// From the attack clip's events: a melee blow, or takes / throws a projectile. Nothing when dead.
    void Attack() override;
    /// From the attack clip's last event: a ranged enemy walks again; the cooldown restarts.
    void AttackEnd() override;
    /// From the death clip's last event; the death sequence goes on from the next frame.
    void AnimDeadHandler() override { bDeadAnimEnd = true; }

    /// Written by the wave spawner right after it creates the enemy; told EnemyDead() once,
    /// when the death clip has ended. When empty, the spawner named by a SpawnedBy on the
    /// node is told instead; with neither (an enemy placed by hand) nobody is.
    Ref<WaveSpawner> waveSpawner;

    /// Walks `scale` times its type's speed (1 until set): a later round's enemies are quicker.
    /// Ignored unless a positive finite number.
    void SetSpeedScale(float scale);
    float SpeedScale() const { return speedScale; }
    /// Its blows and throws do `scale` times their type's damage (1 until set). Ignored unless a
    /// positive finite number.
    void SetPowerScale(float scale);
    float PowerScale() const { return powerScale; }

    /// Half a cooldown, then AttackEnd's effects if still enabled. The attack cycle never starts
    /// it; it is there for clips that carry no end-of-attack event.
    Routine CO_AttackEnd();
    void ResumeAfterAttack(); // back to walking (ranged) and the next cooldown

    EEnemyCharacterState EnemyState() const { return enemyState; }
    EEnemyAttackType EnemyAttackType() const { return enemyAttackType; }
    /// Seconds between attack attempts: the rate of the type that last passed its range test.
    float Cooldown() const { return cooldown; }
    Vec3 AttackDirection() const { return attackDirection; }
    /// The archer aimed at; chosen again at every attack attempt.
    const Ref<SceneNode>& TargetPlayer() const { return targetPlayer; }
    /// The projectile held in the hand between the two ranged attack events, or empty.
    const Ref<Projectile>& SpawnedProjectile() const { return spawnedProjectile; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void Move() override;
    void OnDeadHandler() override;

private:
    float speedScale = 1.0f;
    float powerScale = 1.0f;
    Routine CO_Cooldown(float seconds);
    Routine CO_Death();
    void InitAttack();
    bool CheckDistanceToAttack();
    bool AtItsStopByTheWall() const;
    void AttackMelee();
    void AttackProjectile();
    void ThrowProjectile();
    /// The target cannot be hurt any more: stop, stand idle, and take part in nothing but death.
    void TargetDead();
    void ReportKillToSpawner();
    void SetAnimTrigger(const char* trigger);
    /// The last CT_Range type, which gives the thrown object and its power; null without one.
    const CharacterTypeDefaults* LastRangeType() const;

    EEnemyCharacterState enemyState = EEnemyCharacterState::EEC_Moving;
    EEnemyAttackType enemyAttackType = EEnemyAttackType::EEAT_Melee;
    /// In a fixed order, at least one; the first also gives the walking speed.
    std::vector<Ref<CharacterTypeDefaults>> characterTypes;
    Ref<volley::Animator> anim;
    Ref<SceneNode> targetPlayer;
    Ref<SceneNode> targetCastleWall;
    /// The hand: a projectile rides here between the two ranged attack events.
    Ref<SceneNode> attackPoint;
    /// World units along z from the wall at which the enemy stops walking.
    float minDistToCastleWall = 3.0f;
    /// Optional; played once the death clip has ended.
    Ref<volley::ParticleSystem> deathParticle;
    float cooldown = 0.0f;
    bool bDeadAnimEnd = false;
    Vec3 attackDirection;
    Ref<Projectile> spawnedProjectile;
};
