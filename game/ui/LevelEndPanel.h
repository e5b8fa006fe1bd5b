#pragma once
// LevelEndPanel: the end-of-level panel with its next-level and retry buttons. It shows the
// win or lose panel on OnWin / OnLose; the buttons end the scene, and raise the stored level
// first when going on. The buttons leave the time scale alone (the scene system resets it to
// 1 when it loads the next scene).

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"

class LevelEndPanel : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<SceneNode> _winPanel;
    Ref<SceneNode> _losePanel;
    Ref<volley::Button> _nextButton;
    Ref<volley::Button> _retryButton;

    /// Next button: once only; OnWin, stored level + 1, OnSceneEnd.
    void NextLevel();
    /// Retry button: once only; OnLose, OnSceneEnd with the stored level unchanged.
    void RetryLevel();
    void ShowWinUI();
    void ShowLoseUI();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};
