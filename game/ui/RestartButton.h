#pragma once
// RestartButton: a stand-alone button that reloads the level of the stored level number
// through the registered scene system.

#include "game/core/EngineTypes.h"

#include "engine/ui/Button.h"

class RestartButton : public Component {
public:
    void RestartLevel();

protected:
    void OnCreate() override;

private:
    Ref<volley::Button> _restartButton;
};
