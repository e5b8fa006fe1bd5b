/*
 * Passes clicks on its own node's Button to the scene system, which is looked up at the click, not
 * at creation.
 */
#include "game/ui/RestartButton.h"

#include "game/ui/SceneSystem.h"

#include <stdexcept>

void RestartButton::OnCreate() {
    _restartButton = GetComponent<volley::Button>();
    if (!_restartButton) throw std::logic_error("RestartButton on " + Node().Path() + " needs a Button on its own node");
    _restartButton->OnClick().Add(this, &RestartButton::RestartLevel);
}

void RestartButton::RestartLevel() {
    SceneSystem::instance->LoadLevel();
}
