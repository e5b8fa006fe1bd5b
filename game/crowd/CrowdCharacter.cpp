#include "game/crowd/CrowdCharacter.h"

#include "game/abilities/AbilityRegistry.h"
#include "game/abilities/CrowdAbilitySO.h"
#include "game/core/ConstantContainer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/ArcherSpawner.h"
#include "game/crowd/CharacterTypeDefaults.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/PlayerPawn.h"
#include "game/enemies/Projectile.h"
#include "game/toolkit/ScenePool.h"

#include "engine/audio/Audio.h"
#include "engine/data/BuildSettings.h"
#include "engine/io/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace {
int LayerNamed(const char* name) {
    return Engine::Current().Build().NameToLayer(name);
}
} // namespace

void CrowdCharacter::Describe(FieldVisitor& v) {
    v.Field("characterTypeSO", characterTypeSO, Required);
    v.Field("smoothTime", smoothTime, Range{0.0f, 60.0f});
    v.Field("animator", animator);
    v.Field("arrowSpawnPoint", arrowSpawnPoint);
    v.Field("arrowPrefab", arrowPrefab);
    v.Field("attackAngle", attackAngle, Range{0.0f, 180.0f});
    v.Field("recruitRadius", recruitRadius, Range{0.0f, 1000.0f});
}

Vec3 CrowdCharacter::DampedFollow(Vec3 current, Vec3 target, Vec3& ioVelocity, float smoothTimeSeconds, float dt) {
    // The floor keeps omega finite when the smooth time is zero or negative.
    const float t = std::max(0.0001f, smoothTimeSeconds);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    // A critically damped spring, with k approximating exp(-x) so that large steps stay stable.
    // With smooth time 0.2 and dt 0.02, omega is 10, x is 0.2 and k about 0.819; from rest, a
    // distance of 1 shrinks to about 0.983.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 d = current - target;
    const Vec3 m = (ioVelocity + d * omega) * dt;
    ioVelocity = (ioVelocity - m * omega) * k;
    Vec3 result = target + (d + m) * k;
    // A positive product means the result lies beyond the target. Landing on it and clearing the
    // velocity prevents a swing back.
    if (Vec3::Dot(target - current, result - target) > 0.0f) {
        result = target;
        ioVelocity = Vec3::Zero();
    }
    return result;
}

void CrowdCharacter::OnFirstFrame() {
    Character::OnFirstFrame();
    if (rb) {
        rb->SetDrag(0.2f);
        rb->SetUseGravity(false);
        rb->SetConstraints(volley::RigidbodyConstraints::FreezeRotation());
    }
    if (capsuleCollider) {
        capsuleCollider->SetTrigger(true);
        bodyRadius = capsuleCollider->Radius();
        if (recruitRadius > bodyRadius) capsuleCollider->SetRadius(recruitRadius);
    }
    Node().SetLayer(LayerNamed(ConstantContainer::LayerNames::NEUTRAL_CHARACTER));
}

void CrowdCharacter::OnPhysicsStep() {
    // Neutral archers have no target yet and are not moved.
    if (rb && movementTarget) Move();
}

void CrowdCharacter::Move() {
    if (bCanMove) {
        Vec3 next = DampedFollow(Node().Position(), movementTarget->Position(), velocity, smoothTime, Time::DeltaTime());
        if (PlayerPawn* leader = movementTarget->GetComponent<PlayerPawn>()) next = leader->ClampToField(next);
        rb->MovePosition(next);
    } else if (!Vec3::ExactlyEquals(rb->Velocity(), Vec3::Zero())) {
        rb->SetVelocity(Vec3::Zero());
    }
}

void CrowdCharacter::OnUpdate() {
    // The physics step pushes bodies apart after every Move, so a crowd squeezed against an edge
    // spreads past it, and a shooting archer may be shoved or the window made smaller: put the
    // archer back on the leader's field before the frame is drawn.
    if (!movementTarget || bIsDead) return;
    PlayerPawn* leader = movementTarget->GetComponent<PlayerPawn>();
    if (!leader) return;
    const Vec3 at = Node().Position();
    const Vec3 kept = leader->ClampToField(at);
    if (!Vec3::ExactlyEquals(kept, at)) Node().SetPosition(kept);
}

void CrowdCharacter::SetAnimTrigger(const std::string& triggerName) {
    if (animator) animator->SetTrigger(triggerName);
}

void CrowdCharacter::PlayerStopMovingHandler(bool bIsStopped) {
    if (bIsDead) return;
    // For a living archer, moving and attacking exclude each other.
    bCanMove = !bIsStopped;
    bCanAttack = bIsStopped;
    if (bIsStopped) {
        Node().SetRotation(Quat::LookRotation(Vec3::Forward(), Vec3::Up()));
        SetAnimTrigger(ConstantContainer::AnimatorTriggerNames::ANIM_ATTACK);
    } else {
        // If the crowd ran and halted again quickly, the old wait would still be alive and would
        // set a second attack trigger on top of the one from the halt. Clearing the handle lets
        // the next Attack start a new wait.
        if (attackRoutine) {
            StopRoutine(attackRoutine);
            attackRoutine = RoutineHandle{};
        }
        SetAnimTrigger(ConstantContainer::AnimatorTriggerNames::ANIM_RUN);
    }
}

void CrowdCharacter::OnTaken(SceneNode& target, SceneNode& parent, bool bIsStopped, CrowdController& controller,
                             EJoinKind kind) {
    crowdController = &controller;
    movementTarget = &target;
    Node().SetParent(&parent, true);
    if (!bSubscribed) {
        EventManager::OnPlayerStopMoving.Add(this, &CrowdCharacter::PlayerStopMovingHandler);
        bSubscribed = true;
    }
    if (kind == EJoinKind::JK_Recruited)
        if (ArcherSpawner* spawner = ArcherSpawner::Instance().UnsafeGet()) spawner->ReturnPoint(Node().Position());
    Node().SetLayer(LayerNamed(ConstantContainer::LayerNames::CROWD));
    if (capsuleCollider) {
        capsuleCollider->SetTrigger(false);
        if (bodyRadius > 0.0f) capsuleCollider->SetRadius(bodyRadius);
    }
    if (auto* skin = Node().GetComponentInChildren<volley::SkinnedMeshRenderer>(true)) skin->SetMaterial(controller.CrowdMaterial());
    PlayerStopMovingHandler(bIsStopped);
    controller.MemberTaken();
    if (GameManager* manager = GameManager::instance.UnsafeGet()) {
        const float height = capsuleCollider ? capsuleCollider->Height() : 0.0f;
        SpawnNPlayParticle(manager->CrowdPositiveFeedbackParticle(), Node().Position() + Vec3{0.0f, height, 0.0f});
    }
}

void CrowdCharacter::OnTriggerEnter(volley::Collider& other) {
    SceneNode& otherNode = other.Node();
    if (otherNode.Layer() != LayerNamed(ConstantContainer::LayerNames::NEUTRAL_CHARACTER)) return;
    // Only a crowd member recruits; a neutral archer touching another neutral one does nothing.
    if (!movementTarget || bIsDead) return;
    CrowdController* controller = crowdController.UnsafeGet();
    if (!controller || !controller->CanEnrollToCrowd()) return;
    CrowdCharacter* recruit = otherNode.GetComponent<CrowdCharacter>();
    if (!recruit || recruit == this || recruit->bIsDead) return;
    SceneNode* parent = Node().Parent();
    if (!parent) return;
    // The recruit shares this member's target, parent and controller; !bCanMove tells it whether
    // the crowd is standing.
    recruit->OnTaken(*movementTarget, *parent, !bCanMove, *controller);
    volley::Audio::Play(volley::SoundId::SI_Recruit);
}

void CrowdCharacter::Attack() {
    // A decided level ends the shooting too; the loop stops with it.
    if (!bCanAttack || bIsDead || GameManager::LevelOver()) return;
    const Vec3 own = Node().Position();
    const float height = crowdController ? crowdController->RangeHelperInitPos().y : own.y;
    if (SceneNode* arrow = LaunchArrow(Vec3{own.x, height, own.z + characterTypeSO->AttackRange()})) {
        volley::Log::Verbose("archer shot an arrow");
        DropUnloadedAbilities();
        if (!abilitiesList.empty()) {
            if (CrowdController* controller = crowdController.UnsafeGet()) controller->AbilityTimer(0);
            AbilityRegistry::Arm(*arrow, *abilitiesList[0]);
        }
    }
    if (!attackRoutine) attackRoutine = StartRoutine(CO_SetAttack());
}

SceneNode* CrowdCharacter::LaunchArrow(Vec3 target) {
    if (!arrowPrefab || !arrowSpawnPoint) return nullptr;
    SceneNode& arrow = ScenePool::Spawn(*arrowPrefab, arrowSpawnPoint->Position(), arrowSpawnPoint->Rotation());
    Projectile* projectile = arrow.GetComponent<Projectile>();
    if (!projectile) return nullptr;
    const float scale = crowdController ? crowdController->Upgrades().arrowDamageScale : 1.0f;
    projectile->Init(target, attackAngle, ConstantContainer::LayerNames::CROWD_PROJECTILE, characterTypeSO->AttackPower() * scale);
    volley::Audio::Play(volley::SoundId::SI_BowRelease, 0.5f);
    return &arrow;
}

void CrowdCharacter::DropUnloadedAbilities() {
    // remove_if keeps the order of the remaining entries, so the earliest live ability moves to
    // the front.
    abilitiesList.erase(std::remove_if(abilitiesList.begin(), abilitiesList.end(),
                                       [](const Ref<CrowdAbilitySO>& entry) { return !entry; }),
                        abilitiesList.end());
}

// Does not test bCanAttack or bIsDead, so the caller chooses the moment. The target stays at the
// archer's own height.
void CrowdCharacter::Attack(CrowdAbilitySO& ability) {
    if (SceneNode* arrow = LaunchArrow(Node().Position() + Vec3{0.0f, 0.0f, characterTypeSO->AttackRange()}))
        AbilityRegistry::Arm(*arrow, ability);
    if (!attackRoutine) attackRoutine = StartRoutine(CO_SetAttack());
}

Routine CrowdCharacter::CO_SetAttack() {
    const float scale = crowdController ? crowdController->Upgrades().attackPauseScale : 1.0f;
    co_await WaitForSeconds{characterTypeSO->AttackRate() * scale};
    if (bCanAttack && !bIsDead) SetAnimTrigger(ConstantContainer::AnimatorTriggerNames::ANIM_ATTACK);
    attackRoutine = RoutineHandle{};
}

void CrowdCharacter::SpawnNPlayParticle(const Ref<Template>& particle, Vec3 position) {
    if (!particle) return;
    SceneNode& effect = Engine::Current().Instantiate(*particle, position, Quat::Identity());
    if (auto* system = effect.GetComponent<volley::ParticleSystem>()) system->Play(true);
}

void CrowdCharacter::OnDeadHandler() {
    if (bSubscribed) {
        EventManager::OnPlayerStopMoving.Remove(this, &CrowdCharacter::PlayerStopMovingHandler);
        bSubscribed = false;
    }
    bIsDead = true;
    bCanMove = false;
    // The body stays in the scene for its animation, but no longer collides or reacts to forces.
    if (capsuleCollider) capsuleCollider->SetEnabled(false);
    if (rb) rb->SetKinematic(true);
    // Done before the controller hears of the death, so the dead archer is no longer under the
    // crowd's node by then.
    Node().SetParent(nullptr, true);
    GameManager* manager = GameManager::instance.UnsafeGet();
    if (manager) {
        if (auto* skin = Node().GetComponentInChildren<volley::SkinnedMeshRenderer>(true))
            skin->SetMaterial(manager->MCrowdCharacterDead());
        const float height = capsuleCollider ? capsuleCollider->Height() : 0.0f;
        SpawnNPlayParticle(manager->CrowdNegativeFeedbackParticle(), Node().Position() + Vec3{0.0f, height, 0.0f});
    }
    SetAnimTrigger(ConstantContainer::AnimatorTriggerNames::ANIM_DEAD);
    // Has to come before the death wait starts, or it would stop that routine too.
    StopAllRoutines();
    attackRoutine = RoutineHandle{};
    if (CrowdController* controller = crowdController.UnsafeGet()) controller->OnCrowdMemberDeath();
    StartRoutine(CO_WaitForDeathAnimation());
}

Routine CrowdCharacter::CO_WaitForDeathAnimation() {
    co_await WaitUntil{[this] { return bDeadAnimEnd; }};
    // The qualified call reaches the base, which destroys the node; a plain call would dispatch
    // back to this class and start the death again.
    Character::OnDeadHandler();
}

void CrowdCharacter::OnDestroy() {
    // Covers an archer destroyed while still alive; after a death the flag is already false.
    if (bSubscribed) EventManager::OnPlayerStopMoving.Remove(this, &CrowdCharacter::PlayerStopMovingHandler);
    bSubscribed = false;
}
