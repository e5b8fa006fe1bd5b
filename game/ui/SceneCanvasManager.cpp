/*
 * Hooks an optional next button to the scene loader, which is fetched at each click.
 */
#include "game/ui/SceneCanvasManager.h"

#include "game/ui/TestSceneLoader.h"

void SceneCanvasManager::Describe(FieldVisitor& v) {
    v.Field("nextButton", nextButton);
}

void SceneCanvasManager::OnFirstFrame() {
    if (!nextButton) return;
    nextButton->OnClick().Add([] { TestSceneLoader::Instance()->LoadNextScene(); });
}
