/*
 * Turns a pointer press into the game start event and hides the canvas in that event's handler,
 * not at the press, so a start raised elsewhere hides it too.
 */
#include "game/ui/PressToStart.h"

#include "game/core/EventManager.h"

void PressToStart::Describe(FieldVisitor& v) {
    v.Field("_preGameCanvas", _preGameCanvas);
}

void PressToStart::OnEnable() {
    EventManager::OnGameStart.Add(this, &PressToStart::TaskOnGameStart);
}

void PressToStart::OnDisable() {
    EventManager::OnGameStart.Remove(this, &PressToStart::TaskOnGameStart);
}

void PressToStart::OnUpdate() {
    if (Engine::Current().GetInput().PointerDown() && _preGameCanvas->ActiveInHierarchy())
        EventManager::GameStartEvent();
}

void PressToStart::TaskOnGameStart() {
    if (_preGameCanvas) _preGameCanvas->SetActive(false);
}
