/*
 * Copies the registered scene system's progress into the image at each update; with no system
 * registered, the image keeps its last fill.
 */
#include "game/ui/LoadingProgressUI.h"

#include "game/ui/SceneSystem.h"

void LoadingProgressUI::Describe(FieldVisitor& v) {
    v.Field("fillImage", fillImage);
}

void LoadingProgressUI::OnUpdate() {
    if (const SceneSystem* system = SceneSystem::instance.UnsafeGet()) fillImage->SetFillAmount(system->loadingProgress);
}
