#pragma once
// TutorialHints: the first level's hints, each shown at the moment it matters and never again
// once the player has done what it says (a "done" flag per hint in the preferences, so a
// replayed level shows only what is left):
//   drag    on the pre-game screen (`preGameHint`) and after its tap (a hand), until the first
//           drag moves the crowd;
//   recruit over the grey archer nearest the crowd, until the crowd, moving, takes one in;
//   stand   whenever the crowd stands still after a drag, until an enemy falls while it stands.
// One hint at a time, in that order of precedence, and none once the level is over. Only at
// `level` (the level scenes cycle, so a later level plays this scene again). The recruit hint
// is a world-space canvas, placed `recruitHintHeight` above its archer's feet each frame.
//
// With --verbose it logs "hint shown: NAME" each time a hint appears, "hint hidden: NAME" when
// the screen is left without one, and "hint done: NAME".

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include <array>

class TutorialHints : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    enum class EHint { EH_Drag, EH_Recruit, EH_Stand };
    static constexpr size_t HINT_COUNT = 3;
    /// The name in the log and in the preference key.
    static const char* HintName(EHint hint);

    Ref<SceneNode> tutorialParent; // shown while one of the screen hints is
    Ref<SceneNode> preGameHint;    // on the pre-game screen, which hides it with itself
    Ref<SceneNode> dragHint;
    Ref<SceneNode> recruitHint;
    Ref<SceneNode> standHint;
    float recruitHintHeight = 3.2f;
    int level = 1;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void GameStartHandler();
    void PlayerStopMovingHandler(bool bIsStopped);
    void EnemyKilledHandler(Pair<int, int> kills);

    bool Pending(EHint hint) const { return !done[static_cast<size_t>(hint)]; }
    void MarkDone(EHint hint);
    /// Shows `hint` alone, or nothing for null; logs each time one appears.
    void Show(const EHint* hint);
    SceneNode* HintNode(EHint hint) const;
    /// The neutral archer nearest the crowd, or null.
    SceneNode* NearestNeutral() const;

    std::array<bool, HINT_COUNT> done{};
    bool bActive = false;     // this level teaches
    bool bStarted = false;    // the pre-game screen has been tapped
    bool bDragged = false;    // the crowd has moved in this level
    bool bStanding = false;   // stopped after a drag
    size_t lastCrowdSize = 0;
    Ref<SceneNode> recruitTarget;
    EHint shown = EHint::EH_Drag;
    bool bAnyShown = false;
};
