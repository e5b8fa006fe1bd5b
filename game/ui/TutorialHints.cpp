#include "game/ui/TutorialHints.h"

#include "game/core/ConstantContainer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/JoystickMovement.h"
#include "game/ui/PreferenceManager.h"

#include "engine/data/BuildSettings.h"

#include <limits>
#include <string>

void TutorialHints::Describe(FieldVisitor& v) {
    v.Field("tutorialParent", tutorialParent);
    v.Field("preGameHint", preGameHint);
    v.Field("dragHint", dragHint);
    v.Field("recruitHint", recruitHint);
    v.Field("standHint", standHint);
    v.Field("recruitHintHeight", recruitHintHeight);
    v.Field("level", level);
}

const char* TutorialHints::HintName(EHint hint) {
    switch (hint) {
    case EHint::EH_Drag: return "drag";
    case EHint::EH_Recruit: return "recruit";
    case EHint::EH_Stand: return "stand";
    }
    return "?";
}

void TutorialHints::OnCreate() {
    bActive = PreferenceManager::CurrentLevel() == level;
    for (size_t i = 0; i < HINT_COUNT; ++i) done[i] = PreferenceManager::HintDone(HintName(static_cast<EHint>(i)));
    EventManager::OnGameStart.Add(this, &TutorialHints::GameStartHandler);
    EventManager::OnPlayerStopMoving.Add(this, &TutorialHints::PlayerStopMovingHandler);
    EventManager::OnEnemyKilled.Add(this, &TutorialHints::EnemyKilledHandler);
    // Whatever the data left showing, nothing shows before the pre-game tap.
    for (size_t i = 0; i < HINT_COUNT; ++i)
        if (SceneNode* hintNode = HintNode(static_cast<EHint>(i))) hintNode->SetActive(false);
    if (tutorialParent) tutorialParent->SetActive(false);
    if (preGameHint) preGameHint->SetActive(bActive && Pending(EHint::EH_Drag));
}

void TutorialHints::OnDestroy() {
    EventManager::OnGameStart.Remove(this, &TutorialHints::GameStartHandler);
    EventManager::OnPlayerStopMoving.Remove(this, &TutorialHints::PlayerStopMovingHandler);
    EventManager::OnEnemyKilled.Remove(this, &TutorialHints::EnemyKilledHandler);
}

void TutorialHints::GameStartHandler() {
    bStarted = true;
}

void TutorialHints::PlayerStopMovingHandler(bool bIsStopped) {
    // The pawn also reports a stop when the level opens; only a stop after a drag teaches.
    bStanding = bIsStopped && bDragged;
}

void TutorialHints::EnemyKilledHandler(Pair<int, int>) {
    if (bActive && bStanding) MarkDone(EHint::EH_Stand);
}

void TutorialHints::MarkDone(EHint hint) {
    if (!Pending(hint)) return;
    done[static_cast<size_t>(hint)] = true;
    PreferenceManager::SetHintDone(HintName(hint));
    volley::Log::Verbose(std::string("hint done: ") + HintName(hint));
}

SceneNode* TutorialHints::HintNode(EHint hint) const {
    const Ref<SceneNode>& chosen = hint == EHint::EH_Drag ? dragHint : hint == EHint::EH_Recruit ? recruitHint : standHint;
    return chosen.UnsafeGet();
}

SceneNode* TutorialHints::NearestNeutral() const {
    const GameManager* manager = GameManager::instance.UnsafeGet();
    const CrowdController* crowd = manager ? manager->PlayerCrowdController().UnsafeGet() : nullptr;
    if (!crowd) return nullptr;
    const int neutral = Engine::Current().Build().NameToLayer(ConstantContainer::LayerNames::NEUTRAL_CHARACTER);
    const auto isNeutral = [neutral](const SceneNode* candidate) {
        return candidate && candidate->Layer() == neutral && candidate->Parent() == nullptr && candidate->ActiveInHierarchy();
    };
    // Keep pointing at the same archer while it waits, rather than hop as the crowd moves.
    if (isNeutral(recruitTarget.UnsafeGet())) return recruitTarget.UnsafeGet();
    const Vec3 from = crowd->Node().Position();
    SceneNode* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    Engine::Current().ForEachFound<CrowdCharacter>([&](CrowdCharacter& archer) {
        SceneNode& archerNode = archer.Node();
        if (!isNeutral(&archerNode)) return true;
        const float d = Vec3::Distance(archerNode.Position(), from);
        if (d < best) {
            best = d;
            nearest = &archerNode;
        }
        return true;
    });
    return nearest;
}

void TutorialHints::OnUpdate() {
    if (!bActive || !bStarted) return;
    if (GameManager::LevelOver()) {
        // The end screen is no time for a hint, and what is left stays left for the next try.
        Show(nullptr);
        return;
    }
    const Talvik::InputSystem::JoystickMovement* joystick = Talvik::InputSystem::JoystickMovement::Instance.UnsafeGet();
    const bool bMoving = joystick && joystick->IsMoving();
    if (bMoving) {
        bDragged = true;
        bStanding = false;
        MarkDone(EHint::EH_Drag);
    }
    const GameManager* manager = GameManager::instance.UnsafeGet();
    const SceneNode* crowd = manager ? manager->PlayerCrowd().UnsafeGet() : nullptr;
    const size_t crowdSize = crowd ? crowd->ChildCount() : 0;
    // Archers the spawner drops on a standing crowd join by themselves; that teaches nothing.
    if (crowdSize > lastCrowdSize && bMoving) MarkDone(EHint::EH_Recruit);
    lastCrowdSize = crowdSize;

    EHint next = EHint::EH_Drag;
    bool bNext = false;
    if (Pending(EHint::EH_Drag) && !bDragged) {
        bNext = true;
    } else if (Pending(EHint::EH_Stand) && bStanding) {
        next = EHint::EH_Stand;
        bNext = true;
    } else if (Pending(EHint::EH_Recruit) && !bStanding) {
        SceneNode* target = NearestNeutral();
        recruitTarget = target;
        if (target && recruitHint) {
            recruitHint->SetPosition(target->Position() + Vec3{0.0f, recruitHintHeight, 0.0f});
            next = EHint::EH_Recruit;
            bNext = true;
        }
    }
    Show(bNext ? &next : nullptr);
}

void TutorialHints::Show(const EHint* hint) {
    const bool bChanged = (hint != nullptr) != bAnyShown || (hint && *hint != shown);
    if (!bChanged) return;
    for (size_t i = 0; i < HINT_COUNT; ++i) {
        const EHint each = static_cast<EHint>(i);
        if (SceneNode* hintNode = HintNode(each)) hintNode->SetActive(hint && *hint == each);
    }
    if (tutorialParent) tutorialParent->SetActive(hint && *hint != EHint::EH_Recruit);
    if (!hint) volley::Log::Verbose(std::string("hint hidden: ") + HintName(shown));
    bAnyShown = hint != nullptr;
    if (hint) {
        shown = *hint;
        volley::Log::Verbose(std::string("hint shown: ") + HintName(*hint));
    }
}
