#pragma once
// PressToStart: the pre-game screen. The first press while the screen is shown raises
// OnGameStart, which hides the screen, so the level starts exactly once.

#include "game/core/EngineTypes.h"

class PressToStart : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<SceneNode> _preGameCanvas;

    /// OnGameStart handler: hides the pre-game screen.
    void TaskOnGameStart();

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
};
