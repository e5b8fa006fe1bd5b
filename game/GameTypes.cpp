#include "game/GameTypes.h"

#include "game/core/CameraManager.h"
#include "game/core/DebugExamples.h"
#include "game/core/DescriptionViewer.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/StoreManager.h"
#include "game/crowd/CrowdController.h"
#include "game/ui/SceneCanvasManager.h"
#include "game/ui/SceneSystem.h"
#include "game/ui/SDKManager.h"
#include "game/ui/TestSceneLoader.h"

void RegisterGameTypes(volley::TypeRegistry& registry) {
    registry.RegisterComponent<GameManager>("GameManager");
    registry.RegisterComponent<CameraManager>("CameraManager");
    registry.RegisterComponent<HapticManager>("HapticManager");
    registry.RegisterComponent<StoreManager>("StoreManager");
    registry.RegisterComponent<DescriptionViewer>("DescriptionViewer");
    registry.RegisterComponent<DebugExamples>("DebugExamples");
    registry.RegisterComponent<CrowdController>("CrowdController");
    registry.RegisterComponent<SceneSystem>("SceneSystem");
    registry.RegisterComponent<SDKManager>("SDKManager");
    registry.RegisterComponent<TestSceneLoader>("TestSceneLoader");
    registry.RegisterComponent<SceneCanvasManager>("SceneCanvasManager");

    registry.RegisterMethod<SceneSystem>("RestartGame", &SceneSystem::RestartGame);
    registry.RegisterMethod<SceneSystem>("LoadLevel", &SceneSystem::LoadLevel);
    registry.RegisterMethod<TestSceneLoader>("LoadNextScene", &TestSceneLoader::LoadNextScene);
    registry.RegisterMethod<SDKManager>("TestFunction", &SDKManager::TestFunction);
}
