#pragma once
// CrowdController: the player's crowd as a whole. Its node is the point every archer follows;
// the archers are the children of the separate `crowd` node, so the head count is that node's
// child count. While the leader moves it turns the archers with the joystick and moves and
// sizes the range marker, area marker, trajectory line and head-count label around the crowd.
//
// Upgrades: on its first frame it takes what the level's upgrades give (StoreManager) and
// keeps it for the level. Extra starting archers are made then, of the neutral archer
// spawner's template, around the first archer, and join with it 0.1 s later; they count
// against maxCrowdSize like any member. The archers read the arrow damage and the pause
// between attacks from Upgrades() as they shoot.

#include "game/core/EngineTypes.h"
#include "game/shop/UpgradeEffects.h"

#include "engine/math/Box3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/TextLabel.h"

#include <map>
#include <span>
#include <string>

class CrowdAbilitySO;

class CrowdController : public Component {
public:
    /// Archers a crowd may be authored to hold.
    static constexpr int MAX_CROWD_SIZE = 1000;

    enum class ECrowdStatus { ECS_Alive = 0, ECS_Dead = 1 };

    void Describe(FieldVisitor& visitor) override;

    /// Head count: the crowd node's child count.
    int GetCrowdSize() const;
    /// Room for one more archer.
    bool CanEnrollToCrowd() const;
    /// An archer has just joined: refresh the label.
    void MemberTaken();
    /// An archer has just died and left the crowd node; the last one loses the level.
    void OnCrowdMemberDeath();
    /// OnPlayerStopMoving handler.
    void PlayerStopMovingHandler(bool obj);

    // Abilities. The list itself is CrowdCharacter::abilitiesList, shared by the level's
    // archers; the controller times the entries and empties the list when it is created and
    // destroyed, so each level starts without one.
    /// Lists `ability` (again, if it is there already) and shows the markers' ability look.
    /// Starts no timer: the first arrow fired with it does.
    void AddAbility(CrowdAbilitySO& ability);
    /// Takes out the first listed ability of that exact name; nothing when none.
    void RemoveAbility(const std::string& name);
    /// Starts the timer of the listed ability at `abilityIndex` unless one of its name runs:
    /// abilityDuration seconds later one entry of that name leaves the list, "ABILITY END" is
    /// logged and the markers lose their ability look. A running timer is never extended.
    void AbilityTimer(int abilityIndex);
    /// Whether a timer of that ability name is running.
    bool HasAbilityTimer(const std::string& name) const { return abilityTimerRoutinesDict.count(name) > 0; }

    const Ref<volley::Material>& CrowdMaterial() const { return crowdMaterial; }
    Vec3 RangeHelperInitPos() const { return rangeHelperInitPos; }
    ECrowdStatus Status() const { return crowdStatus; }
    const volley::Box3& CrowdBounds() const { return crowdBounds; }
    float CrowdAttackRange() const { return crowdAttackRange; }
    const Ref<SceneNode>& Crowd() const { return crowd; }
    /// What the level's upgrades give the crowd: none until the first frame.
    const UpgradeEffects& Upgrades() const { return upgrades; }
    int MaxCrowdSize() const { return maxCrowdSize; }

    /// The crowd box: edge `initialAreaSize` around the first position, grown to enclose all.
    static volley::Box3 MeasureCrowd(std::span<const Vec3> positions, float initialAreaSize);
    /// The markers' uniform scale for a crowd box: offset + x extent + half the z extent.
    static float HelperScale(const volley::Box3& bounds, float offset);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    Routine CO_Start();
    /// Makes the extra starting archers (neutral until CO_Start takes them).
    void MakeStartingExtras();
    Routine CO_AbilityTimer(std::string name, int abilityIndex, float duration);
    void ToggleAbilityParticles(bool bIsActive);
    void RefreshLabel();

    Ref<SceneNode> crowd;
    Ref<SceneNode> rangeHelper;
    Ref<SceneNode> crowdAreaHelper;
    Ref<volley::LineRenderer> trajectoryLR;
    float crowdCharacterRotationSpeed = 10.0f;
    int maxCrowdSize = 50;
    float initialAreaSize = 3.0f;
    Ref<volley::Material> crowdMaterial;
    Ref<volley::TextLabel> crowdCountTxt;
    float crowdUiYPos = 15.0f;
    float crowdAreaUISizeOffset = 0.0f;
    Vec3 crowdForward;
    volley::Box3 crowdBounds;
    std::vector<Vec3> memberPositions; // kept between steps so measuring allocates nothing
    Vec3 rangeHelperInitPos;
    ECrowdStatus crowdStatus = ECrowdStatus::ECS_Alive;
    float crowdAttackRange = 0.0f;
    std::map<std::string, RoutineHandle> abilityTimerRoutinesDict;
    bool bIsPlayerMoving = true;
    UpgradeEffects upgrades;
    std::vector<Ref<SceneNode>> startingExtras;
};
