#include "game/crowd/CrowdController.h"

#include "game/abilities/CrowdAbilitySO.h"
#include "game/core/EventManager.h"
#include "game/core/StoreManager.h"
#include "game/core/VeskUtility.h"
#include "game/crowd/ArcherSpawner.h"
#include "game/crowd/CharacterTypeDefaults.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/PlayerPawn.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

void CrowdController::Describe(FieldVisitor& v) {
    v.Field("crowd", crowd);
    v.Field("rangeHelper", rangeHelper);
    v.Field("crowdAreaHelper", crowdAreaHelper);
    v.Field("trajectoryLR", trajectoryLR);
    v.Field("crowdCharacterRotationSpeed", crowdCharacterRotationSpeed);
    v.Field("maxCrowdSize", maxCrowdSize, Range{1, MAX_CROWD_SIZE});
    v.Field("initialAreaSize", initialAreaSize);
    v.Field("crowdMaterial", crowdMaterial);
    v.Field("crowdCountTxt", crowdCountTxt);
    v.Field("crowdUiYPos", crowdUiYPos);
    v.Field("crowdAreaUISizeOffset", crowdAreaUISizeOffset);
}

// The box starts as a cube around the first member and only grows. With an initial size of 3 and
// members at x 0 and 4, x runs from -1.5 to 4, so the extent is 5.5 and the centre 1.25: the
// centre follows the extremes, not the average. No positions give a default box.
volley::Box3 CrowdController::MeasureCrowd(std::span<const Vec3> positions, float initialAreaSize) {
    volley::Box3 box;
    if (positions.empty()) return box;
    box.center = positions.front();
    box.size = Vec3{initialAreaSize, initialAreaSize, initialAreaSize};
    for (const Vec3& position : positions) box.Encapsulate(position);
    return box;
}

// Extents of 5.5 in x and 3 in z with offset 0 give 5.5 + 1.5 = 7.
float CrowdController::HelperScale(const volley::Box3& bounds, float offset) {
    return offset + bounds.size.x + 0.5f * bounds.size.z;
}

int CrowdController::GetCrowdSize() const {
    return crowd ? static_cast<int>(crowd->ChildCount()) : 0;
}

bool CrowdController::CanEnrollToCrowd() const {
    return GetCrowdSize() < maxCrowdSize;
}

void CrowdController::OnCreate() {
    CrowdCharacter::abilitiesList.clear();
    if (rangeHelper) rangeHelperInitPos = rangeHelper->Position();
    EventManager::OnPlayerStopMoving.Add(this, &CrowdController::PlayerStopMovingHandler);
    if (!trajectoryLR) trajectoryLR = Node().GetComponentInChildren<volley::LineRenderer>(true);
    if (trajectoryLR) trajectoryLR->SetPositionCount(3);
}

void CrowdController::OnFirstFrame() {
    upgrades = StoreManager::LevelEffects();
    MakeStartingExtras();
    StartRoutine(CO_Start());
}

void CrowdController::MakeStartingExtras() {
    const int room = maxCrowdSize - GetCrowdSize();
    const int count = std::min(upgrades.extraArchers, room);
    if (count <= 0 || !crowd) return;
    const ArcherSpawner* spawner = ArcherSpawner::Instance().UnsafeGet();
    const Template* archer = spawner ? spawner->ArcherPrefab().UnsafeGet() : nullptr;
    if (!archer) {
        volley::Log::Warning("CrowdController on " + Node().Path() + ": no neutral archer spawner with an archer template, so the " +
                             std::to_string(count) + " extra starting archers stay away");
        return;
    }
    const Vec3 centre = crowd->ChildCount() > 0 ? crowd->Child(0).Position() : Node().Position();
    PlayerPawn* leader = GetComponent<PlayerPawn>();
    // A sunflower around the first archer: evenly spread at any count, nobody on another's spot.
    constexpr float GOLDEN_ANGLE = 2.39996323f;
    constexpr float SPACING = 0.9f;
    for (int i = 0; i < count; ++i) {
        const float radius = SPACING * std::sqrt(float(i + 1));
        const float angle = GOLDEN_ANGLE * float(i);
        Vec3 at = centre + Vec3{radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        if (leader) at = leader->ClampToField(at);
        startingExtras.push_back(&Engine::Current().Instantiate(*archer, at, Quat::Identity()));
    }
}

void CrowdController::OnDestroy() {
    EventManager::OnPlayerStopMoving.Remove(this, &CrowdController::PlayerStopMovingHandler);
    // The list is static; without this a pickup's ability would outlive its level.
    CrowdCharacter::abilitiesList.clear();
}

Routine CrowdController::CO_Start() {
    if (ArcherSpawner* spawner = ArcherSpawner::Instance().UnsafeGet()) {
        spawner->maxCrowdSize = maxCrowdSize;
        spawner->crowdSize = [self = Ref<CrowdController>(this)] { return self->GetCrowdSize(); };
    }
    co_await WaitForSeconds{0.1f};
    if (!crowd || crowd->ChildCount() == 0) {
        volley::Log::Error("the crowd node holds no archer at level start");
        co_return;
    }
    CrowdCharacter* first = crowd->Child(0).GetComponent<CrowdCharacter>();
    if (!first) {
        volley::Log::Error("the first child of the crowd node is not an archer");
        co_return;
    }
    first->OnTaken(Node(), *crowd, true, *this);
    crowdAttackRange = first->CharacterTypeSO()->AttackRange();
    for (const Ref<SceneNode>& extra : startingExtras) {
        CrowdCharacter* archer = extra ? extra->GetComponent<CrowdCharacter>() : nullptr;
        if (archer && !archer->IsDead() && CanEnrollToCrowd())
            archer->OnTaken(Node(), *crowd, true, *this, CrowdCharacter::EJoinKind::JK_StartingExtra);
    }
    startingExtras.clear();
}

void CrowdController::OnPhysicsStep() {
    if (!bIsPlayerMoving || crowdStatus == ECrowdStatus::ECS_Dead || !crowd) return;
    const Vec2 j = VeskUtility::VeskJoystickInput();
    crowdForward = Vec3{j.x, 0.0f, j.y};
    const size_t count = crowd->ChildCount();
    // A zero vector gives no direction to look along, so the archers then keep their facing.
    if (crowdForward.SqrMagnitude() > 0.0f) {
        const Quat facing = Quat::LookRotation(crowdForward, Vec3::Up());
        // The clamp stops a long step from turning past the target: at speed 10, a step of 0.02 s
        // gives 0.2, and 0.1 s or more gives the full turn.
        const float t = std::clamp(Time::DeltaTime() * crowdCharacterRotationSpeed, 0.0f, 1.0f);
        for (size_t i = 0; i < count; ++i) {
            SceneNode& archer = crowd->Child(i);
            archer.SetRotation(Quat::Nlerp(archer.Rotation(), facing, t));
        }
    }
    if (count == 0) return;
    memberPositions.clear();
    for (size_t i = 0; i < count; ++i) memberPositions.push_back(crowd->Child(i).Position());
    crowdBounds = MeasureCrowd(memberPositions, initialAreaSize);
    const Vec3 c = crowdBounds.center;
    // With the centre at z 20 and a range of 15 the marker goes to z 35; its height stays the one
    // saved in OnCreate.
    const Vec3 rangePosition{c.x, rangeHelperInitPos.y, c.z + crowdAttackRange};
    if (rangeHelper) rangeHelper->SetPosition(rangePosition);
    if (crowdAreaHelper) crowdAreaHelper->SetPosition(Vec3{c.x, crowdAreaHelper->Position().y, c.z});
    if (trajectoryLR) {
        trajectoryLR->SetPosition(0, c);
        trajectoryLR->SetPosition(1, c + (rangePosition - c) * 0.5f + Vec3{0.0f, 10.0f, 0.0f});
        trajectoryLR->SetPosition(2, rangePosition);
    }
    if (crowdCountTxt && crowdCountTxt->Node().Parent())
        crowdCountTxt->Node().Parent()->SetPosition(Vec3{c.x, c.y + crowdUiYPos, c.z});
    const float scale = HelperScale(crowdBounds, crowdAreaUISizeOffset);
    if (rangeHelper) rangeHelper->SetLocalScale(Vec3{scale, scale, scale});
    if (crowdAreaHelper) crowdAreaHelper->SetLocalScale(Vec3{scale, scale, scale});
}

// obj is true when the leader has stopped. Clearing the flag also freezes the markers, since
// OnPhysicsStep returns early.
void CrowdController::PlayerStopMovingHandler(bool obj) {
    bIsPlayerMoving = !obj;
    if (trajectoryLR) trajectoryLR->Node().SetActive(bIsPlayerMoving);
}

void CrowdController::RefreshLabel() {
    if (crowdCountTxt) crowdCountTxt->SetText(std::to_string(GetCrowdSize()));
}

void CrowdController::MemberTaken() {
    RefreshLabel();
}

// The archer must have left the crowd node before this call, or the count is one too high and the
// loss goes unnoticed. The status changes before LoseEvent, so its listeners already read
// ECS_Dead.
void CrowdController::OnCrowdMemberDeath() {
    RefreshLabel();
    if (GetCrowdSize() != 0) return;
    crowdStatus = ECrowdStatus::ECS_Dead;
    volley::Log::Warning("EVERYONE IS DEAD::GAME OVER");
    Node().SetActive(false);
    EventManager::LoseEvent();
}

void CrowdController::AddAbility(CrowdAbilitySO& ability) {
    CrowdCharacter::abilitiesList.push_back(&ability);
    ToggleAbilityParticles(true);
}

// Unloaded entries go first because the search dereferences each entry it visits. An ability
// listed twice stays listed once.
void CrowdController::RemoveAbility(const std::string& name) {
    CrowdCharacter::DropUnloadedAbilities();
    std::vector<Ref<CrowdAbilitySO>>& list = CrowdCharacter::abilitiesList;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Ref<CrowdAbilitySO>& entry) { return entry->AbilityName() == name; });
    if (found != list.end()) list.erase(found);
}

// A bad index makes at() throw std::out_of_range; a negative one does too, as the cast turns it
// into a huge value.
void CrowdController::AbilityTimer(int abilityIndex) {
    const CrowdAbilitySO& ability = *CrowdCharacter::abilitiesList.at(static_cast<size_t>(abilityIndex));
    const std::string& name = ability.AbilityName();
    if (abilityTimerRoutinesDict.count(name) > 0) return;
    abilityTimerRoutinesDict[name] = StartRoutine(CO_AbilityTimer(name, abilityIndex, ability.AbilityDuration()));
}

// The name is taken by value because the coroutine still needs it after the wait, when the
// caller's reference may be gone.
Routine CrowdController::CO_AbilityTimer(std::string name, int abilityIndex, float duration) {
    co_await WaitForSeconds{duration};
    abilityTimerRoutinesDict.erase(name);
    // The entry now at the index goes, which need not carry the timer's own name.
    CrowdCharacter::DropUnloadedAbilities();
    const std::vector<Ref<CrowdAbilitySO>>& list = CrowdCharacter::abilitiesList;
    // The list may have shrunk during the wait, so the index is checked again before use.
    if (static_cast<size_t>(abilityIndex) < list.size()) RemoveAbility(list[static_cast<size_t>(abilityIndex)]->AbilityName());
    volley::Log::Warning("ABILITY END");
    ToggleAbilityParticles(false);
}

// The child order is a contract with the scene: the ability look is child 1 of the range marker
// and child 0 of the area marker. The area marker's own renderer switches opposite to its look.
void CrowdController::ToggleAbilityParticles(bool bIsActive) {
    if (SceneNode* range = rangeHelper.UnsafeGet(); range && range->ChildCount() > 1) {
        SceneNode& look = range->Child(1);
        if (look.ActiveSelf() != bIsActive) look.SetActive(bIsActive);
    }
    if (SceneNode* area = crowdAreaHelper.UnsafeGet(); area && area->ChildCount() > 0) {
        SceneNode& look = area->Child(0);
        if (look.ActiveSelf() != bIsActive) {
            look.SetActive(bIsActive);
            if (auto* plain = area->GetComponent<volley::MeshRenderer>()) plain->SetEnabled(!bIsActive);
        }
    }
}
