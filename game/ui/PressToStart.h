#pragma once
// PressToStart: the pre-game screen. The first press on the screen while it is shown raises
// OnGameStart, which hides the screen, so the level starts exactly once. A press that the
// interface gives to something other than the screen (a button beside it, such as the shop's)
// belongs to that, and starts nothing.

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
