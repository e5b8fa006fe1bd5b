#pragma once
// CrowdCharacter: one archer. Starts neutral (a still trigger on layer "Neutral"); joins the crowd
// when a member touches it; follows the crowd controller's node with damped smoothing; while the
// leader stands still faces +z and shoots arrows in the rhythm of its attack animation; dies
// with its death animation.

#include "game/crowd/Character.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

#include <string>
#include <vector>

class CharacterTypeDefaults;
class CrowdAbilitySO;
class CrowdController;

class CrowdCharacter : public Character {
public:
    /// How an archer comes to join: recruited where it stood (it gives its spawn point back to
    /// the neutral archer spawner), or among the extra archers a level starts with, which never
    /// stood on a spawn point.
    enum class EJoinKind { JK_Recruited, JK_StartingExtra };

    void Describe(FieldVisitor& visitor) override;

    /// The crowd controller recorded by the last OnTaken, shared by all archers.
    static inline Ref<CrowdController> crowdController;
    /// The crowd's active abilities, shared by all archers of the level. The level's crowd
    /// controller empties it when it is created and when it is destroyed, so no ability carries
    /// from one level into the next. The same asset may stand more than once. Every arrow
    /// carries entry 0's ability.
    static inline std::vector<Ref<CrowdAbilitySO>> abilitiesList;
    /// Takes out entries whose asset is gone (its asset store was torn down with its engine,
    /// as between tests); the live entries keep their order. Reading the list calls it first.
    static void DropUnloadedAbilities();

    /// Joins the crowd: follows `target`, moves under `parent`, takes the crowd's look and state.
    void OnTaken(SceneNode& target, SceneNode& parent, bool bIsStopped, CrowdController& controller,
                 EJoinKind kind = EJoinKind::JK_Recruited);
    void Attack() override;
    /// Fires one arrow straight ahead (own height) carrying `ability`, whatever the archer's
    /// state; reads no list and starts no timer.
    void Attack(CrowdAbilitySO& ability);
    void AnimDeadHandler() override { bDeadAnimEnd = true; }
    void PlayerStopMovingHandler(bool bIsStopped);

    const Ref<CharacterTypeDefaults>& CharacterTypeSO() const { return characterTypeSO; }
    bool IsDead() const { return bIsDead; }
    bool CanAttack() const { return bCanAttack; }
    bool CanMoveNow() const { return bCanMove; }
    const Ref<SceneNode>& MovementTarget() const { return movementTarget; }

    /// One step of the critically damped follow (no speed limit, never past the target).
    static Vec3 DampedFollow(Vec3 current, Vec3 target, Vec3& ioVelocity, float smoothTime, float dt);

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void OnTriggerEnter(volley::Collider& other) override;
    void Move() override;
    void OnDeadHandler() override;
    void OnDestroy() override;

private:
    void SetAnimTrigger(const std::string& triggerName);
    void SpawnNPlayParticle(const Ref<Template>& particle, Vec3 position);
    Routine CO_SetAttack();
    /// Creates an arrow at the spawn point and launches it at `target`; null without one.
    SceneNode* LaunchArrow(Vec3 target);
    Routine CO_WaitForDeathAnimation();

    Ref<CharacterTypeDefaults> characterTypeSO;
    Ref<SceneNode> movementTarget;
    float smoothTime = 0.3f;
    Ref<volley::Animator> animator;
    Ref<SceneNode> arrowSpawnPoint;
    Ref<Template> arrowPrefab;
    float attackAngle = 45.0f;
    // A neutral archer's trigger reaches this far (0: its body's radius). A player counts an
    // archer as touched when the figures meet, which is wider than the body's capsule.
    float recruitRadius = 0.0f;
    float bodyRadius = 0.0f; // the capsule's own, given back when the archer joins
    Vec3 velocity;
    bool bCanMove = true;
    bool bCanAttack = false;
    bool bDeadAnimEnd = false;
    bool bIsDead = false;
    bool bSubscribed = false;
    RoutineHandle attackRoutine;
};
