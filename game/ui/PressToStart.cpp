#include "game/ui/PressToStart.h"

#include "game/core/EventManager.h"

#include "engine/ui/Canvas.h"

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
    const volley::Input& input = Engine::Current().GetInput();
    if (!input.PointerDown() || !_preGameCanvas->ActiveInHierarchy()) return;
    if (const volley::Canvas* canvas = volley::Canvas::Of(*_preGameCanvas)) {
        const SceneNode* hit = canvas->HitTest(input.PointerDownPosition());
        if (hit && !hit->IsDescendantOf(*_preGameCanvas)) return;
    }
    EventManager::GameStartEvent();
}

void PressToStart::TaskOnGameStart() {
    if (_preGameCanvas) _preGameCanvas->SetActive(false);
}
