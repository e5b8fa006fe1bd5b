#include "game/GameTypes.h"

#include "game/core/CameraManager.h"
#include "game/core/DebugExamples.h"
#include "game/core/DescriptionViewer.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/StoreManager.h"
#include "game/crowd/CharacterTypeDefaults.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/ArcherSpawner.h"
#include "game/crowd/CrowGenerator.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/JoystickMovement.h"
#include "game/crowd/Movement.h"
#include "game/crowd/PlayerAnimEventsCont.h"
#include "game/crowd/PlayerPawn.h"
#include "game/crowd/RandomDistributor.h"
#include "game/enemies/CastleWall.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"
#include "game/enemies/ProjectileMovement.h"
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
    registry.RegisterComponent<Talvik::InputSystem::JoystickMovement>("JoystickMovement");
    registry.RegisterComponent<RandomDistributor>("RandomDistributor");
    registry.RegisterComponent<ArcherSpawner>("ArcherSpawner");
    registry.RegisterComponent<CrowGenerator>("CrowGenerator");
    registry.RegisterComponent<Movement>("Movement");
    registry.RegisterComponent<PlayerPawn>("PlayerPawn");
    registry.RegisterComponent<CrowdCharacter>("CrowdCharacter");
    registry.RegisterComponent<PlayerAnimEventsCont>("PlayerAnimEventsCont");
    registry.RegisterComponent<HealthComponent>("HealthComponent");
    registry.RegisterComponent<CastleWall>("CastleWall");
    registry.RegisterComponent<Projectile>("Projectile");
    registry.RegisterComponent<ProjectileMovement>("ProjectileMovement");
    registry.RegisterAsset<CharacterTypeDefaults>("CharacterTypeDefaults");
    registry.RegisterComponent<SceneSystem>("SceneSystem");
    registry.RegisterComponent<SDKManager>("SDKManager");
    registry.RegisterComponent<TestSceneLoader>("TestSceneLoader");
    registry.RegisterComponent<SceneCanvasManager>("SceneCanvasManager");

    registry.RegisterMethod<SceneSystem>("RestartGame", &SceneSystem::RestartGame);
    registry.RegisterMethod<SceneSystem>("LoadLevel", &SceneSystem::LoadLevel);
    registry.RegisterMethod<TestSceneLoader>("LoadNextScene", &TestSceneLoader::LoadNextScene);
    registry.RegisterMethod<SDKManager>("TestFunction", &SDKManager::TestFunction);
    // Animation events call these by name; the names are a contract with the animators.
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimAttack", &PlayerAnimEventsCont::AnimAttack);
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimDead", &PlayerAnimEventsCont::AnimDead);
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimSpawnProjectile", &PlayerAnimEventsCont::AnimSpawnProjectile);
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimAttackEnd", &PlayerAnimEventsCont::AnimAttackEnd);
}
