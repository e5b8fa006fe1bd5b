#pragma once
// GameManager: one per level scene. Holds the scene-wide references and the level's outcome.
// The first of OnWin and OnLose decides it for good: after a win nothing can lose the level and
// after a loss nothing can win it (the bus drops the other event), and whatever is still on the
// field stops fighting (it asks LevelOver()). `didWin` follows the outcome.

#include "game/core/EngineTypes.h"

#include "engine/render/Material.h"

class CrowdController;

class GameManager : public Component {
public:
    enum class ELevelResult { ELR_None = 0, ELR_Won = 1, ELR_Lost = 2 };

    void Describe(FieldVisitor& visitor) override;

    ELevelResult Result() const { return result; }
    /// The registered manager's outcome; none without a manager (scenes built in code).
    static ELevelResult CurrentResult();
    /// Whether the level has been won or lost: from then on nothing deals damage or attacks.
    static bool LevelOver() { return CurrentResult() != ELevelResult::ELR_None; }

    /// Tutorial flag; not read by the game logic.
    bool hasTutorial = false;
    /// True once the level has been won; false after a loss.
    bool didWin = false;
    /// The level's game manager: the first created in the scene; cleared when it is destroyed.
    static inline Ref<GameManager> instance;

    const Ref<CrowdController>& PlayerCrowdController() const { return playerCrowdController; }
    const Ref<SceneNode>& CastleWall() const { return castleWall; }
    /// The node whose children are the crowd's archers.
    const Ref<SceneNode>& PlayerCrowd() const { return playerCrowd; }
    const Ref<volley::Material>& MCrowdCharacterDead() const { return matCrowdCharacterDead; }
    const Ref<Template>& CrowdPositiveFeedbackParticle() const { return crowdPositiveFeedbackParticle; }
    const Ref<Template>& CrowdNegativeFeedbackParticle() const { return crowdNegativeFeedbackParticle; }

    void WinGameManager();
    void LoseGameManager();
    /// true subscribes both handlers, false removes them.
    void EventSetter(bool enable);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<CrowdController> playerCrowdController;
    Ref<SceneNode> castleWall;
    Ref<SceneNode> playerCrowd;
    Ref<volley::Material> matCrowdCharacterDead;
    Ref<Template> crowdPositiveFeedbackParticle;
    Ref<Template> crowdNegativeFeedbackParticle;
    ELevelResult result = ELevelResult::ELR_None;
};
