#include "game/GameTypes.h"

#include "game/abilities/CrowAbility_ExplosiveArrow.h"
#include "game/abilities/CrowdAbilitySO.h"
#include "game/abilities/ExplosiveArrow_Powerup.h"
#include "game/abilities/PowerUpSpawner.h"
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
#include "game/effects/BlobShadow.h"
#include "game/effects/HitFlash.h"
#include "game/effects/ParticleController.h"
#include "game/effects/RangeRing.h"
#include "game/effects/ShapeShredder.h"
#include "game/effects/ShatteredObject.h"
#include "game/effects/ShatteredPieceController.h"
#include "game/enemies/CastleWall.h"
#include "game/enemies/EnemyAnimEventsCont.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"
#include "game/enemies/ProjectileMovement.h"
#include "game/enemies/SpawnedBy.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"
#include "game/ui/GenericTweenUI.h"
#include "game/ui/SceneCanvasManager.h"
#include "game/enemies/KillReward.h"
#include "game/ui/HealthBar.h"
#include "game/enemies/Difficulty.h"
#include "game/ui/LevelCounterUI.h"
#include "game/ui/LevelEndPanel.h"
#include "game/ui/LevelEndReport.h"
#include "game/ui/LevelProgressTracker.h"
#include "game/ui/LevelTextViewer.h"
#include "game/ui/LoadingProgressUI.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PressToStart.h"
#include "game/ui/RestartButton.h"
#include "game/ui/SceneSystem.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WallHealthUI.h"
#include "game/ui/WaveUI.h"
#include "game/ui/SDKManager.h"
#include "game/ui/TestSceneLoader.h"
#include "game/ui/TutorialHints.h"
#include "game/save/LevelIncreaser.h"
#include "game/save/LevelProgression.h"
#include "game/save/Resource.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRow.h"
#include "game/shop/Upgrades.h"
#include "game/toolkit/ClickMe.h"
#include "game/toolkit/EventResult.h"
#include "game/toolkit/GameEventsSO.h"
#include "game/toolkit/InputManagerExample.h"
#include "game/toolkit/PlayerMovementHoldExample.h"
#include "game/toolkit/PlayerMovementJoystickExample.h"
#include "game/toolkit/PlayerMovementSwipeExample.h"
#include "game/toolkit/TrackLoop.h"
#include "game/toolkit/ObjectPool.h"
#include "game/toolkit/PoolObject.h"
#include "game/toolkit/PoolsDemoDriver.h"
#include "game/toolkit/SpawnerExample.h"
#include "game/toolkit/TimedDeactivation.h"

void RegisterGameTypes(volley::TypeRegistry& registry) {
    registry.RegisterComponent<GameManager>("GameManager");
    registry.RegisterComponent<CameraManager>("CameraManager");
    registry.RegisterComponent<HapticManager>("HapticManager");
    registry.RegisterComponent<SettingsPanel>("SettingsPanel");
    registry.RegisterComponent<PauseButton>("PauseButton");
    registry.RegisterComponent<LevelEndReport>("LevelEndReport");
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
    registry.RegisterComponent<BlobShadow>("BlobShadow");
    registry.RegisterComponent<RangeRing>("RangeRing");
    registry.RegisterComponent<Projectile>("Projectile");
    registry.RegisterComponent<ProjectileMovement>("ProjectileMovement");
    registry.RegisterComponent<WaveManager>("WaveManager");
    registry.RegisterComponent<WaveSpawner>("WaveSpawner");
    registry.RegisterComponent<SpawnedBy>("SpawnedBy");
    registry.RegisterComponent<EnemyCharacter>("EnemyCharacter");
    registry.RegisterComponent<EnemyAnimEventsCont>("EnemyAnimEventsCont");
    registry.RegisterAsset<CharacterTypeDefaults>("CharacterTypeDefaults");
    registry.RegisterAsset<DifficultyTable>("DifficultyTable");
    registry.RegisterAsset<CrowdAbilitySO>("CrowdAbilitySO");
    registry.RegisterComponent<CrowAbility_ExplosiveArrow>("CrowAbility_ExplosiveArrow");
    registry.RegisterComponent<ExplosiveArrow_Powerup>("ExplosiveArrow_Powerup");
    registry.RegisterComponent<PowerUpSpawner>("PowerUpSpawner");
    registry.RegisterComponent<ParticleController>("ParticleController");
    registry.RegisterComponent<HitFlash>("HitFlash");
    registry.RegisterComponent<ShatteredObject>("ShatteredObject");
    registry.RegisterComponent<ShatteredPieceController>("ShatteredPieceController");
    registry.RegisterComponent<ShapeShredder>("ShapeShredder");
    registry.RegisterComponent<SceneSystem>("SceneSystem");
    registry.RegisterComponent<SDKManager>("SDKManager");
    registry.RegisterComponent<TestSceneLoader>("TestSceneLoader");
    registry.RegisterComponent<SceneCanvasManager>("SceneCanvasManager");
    registry.RegisterComponent<WaveUI>("WaveUI");
    registry.RegisterComponent<WallHealthUI>("WallHealthUI");
    registry.RegisterComponent<HealthBar>("HealthBar");
    registry.RegisterComponent<UIManager>("UIManager");
    registry.RegisterComponent<PressToStart>("PressToStart");
    registry.RegisterComponent<TutorialHints>("TutorialHints");
    registry.RegisterComponent<LevelEndPanel>("LevelEndPanel");
    registry.RegisterComponent<RestartButton>("RestartButton");
    registry.RegisterComponent<LevelCounterUI>("LevelCounterUI");
    registry.RegisterComponent<LevelTextViewer>("LevelTextViewer");
    registry.RegisterComponent<CoinTextViewer>("CoinTextViewer");
    registry.RegisterComponent<LevelProgressTracker>("LevelProgressTracker");
    registry.RegisterComponent<KillReward>("KillReward");
    registry.RegisterComponent<LoadingProgressUI>("LoadingProgressUI");
    registry.RegisterComponent<GenericTweenUI>("GenericTweenUI");
    registry.RegisterAsset<Resource>("Resource");
    registry.RegisterAsset<LevelProgression>("LevelProgression");
    registry.RegisterAsset<Upgrades>("Upgrades");
    registry.RegisterComponent<ShopPanel>("ShopPanel");
    registry.RegisterComponent<ShopRow>("ShopRow");
    registry.RegisterComponent<LevelIncreaser>("LevelIncreaser");
    registry.RegisterAsset<GameEventsSO>("GameEventsSO");
    registry.RegisterComponent<ClickMe>("ClickMe");
    registry.RegisterComponent<EventResult>("EventResult");
    registry.RegisterComponent<Talvik::InputSystem::InputManagerExample>("InputManagerExample");
    registry.RegisterComponent<PlayerMovementHoldExample>("PlayerMovementHoldExample");
    registry.RegisterComponent<PlayerMovementJoystickExample>("PlayerMovementJoystickExample");
    registry.RegisterComponent<PlayerMovementSwipeExample>("PlayerMovementSwipeExample");
    registry.RegisterComponent<TrackLoop>("TrackLoop");
    registry.RegisterComponent<SO::ObjectPoolButBetter::PoolObject>("PoolObject");
    registry.RegisterComponent<ObjectPool>("ObjectPool");
    registry.RegisterComponent<SpawnerExample>("SpawnerExample");
    registry.RegisterComponent<TimedDeactivation>("TimedDeactivation");
    registry.RegisterComponent<PoolsDemoDriver>("PoolsDemoDriver");

    registry.RegisterMethod<SceneSystem>("RestartGame", &SceneSystem::RestartGame);
    registry.RegisterMethod<SceneSystem>("LoadLevel", &SceneSystem::LoadLevel);
    registry.RegisterMethod<LevelEndPanel>("NextLevel", &LevelEndPanel::NextLevel);
    registry.RegisterMethod<LevelEndPanel>("RetryLevel", &LevelEndPanel::RetryLevel);
    registry.RegisterMethod<RestartButton>("RestartLevel", &RestartButton::RestartLevel);
    registry.RegisterMethod<TestSceneLoader>("LoadNextScene", &TestSceneLoader::LoadNextScene);
    registry.RegisterMethod<SDKManager>("TestFunction", &SDKManager::TestFunction);
    // Animation events call these by name; the names are a contract with the animators.
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimAttack", &PlayerAnimEventsCont::AnimAttack);
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimDead", &PlayerAnimEventsCont::AnimDead);
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimSpawnProjectile", &PlayerAnimEventsCont::AnimSpawnProjectile);
    registry.RegisterMethod<PlayerAnimEventsCont>("AnimAttackEnd", &PlayerAnimEventsCont::AnimAttackEnd);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimAttack", &EnemyAnimEventsCont::AnimAttack);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimAttackMelee", &EnemyAnimEventsCont::AnimAttackMelee);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimSpawnProjectile", &EnemyAnimEventsCont::AnimSpawnProjectile);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimAttackEnd", &EnemyAnimEventsCont::AnimAttackEnd);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimDead", &EnemyAnimEventsCont::AnimDead);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimPlayRightFootParticle", &EnemyAnimEventsCont::AnimPlayRightFootParticle);
    registry.RegisterMethod<EnemyAnimEventsCont>("AnimPlayLeftFootParticle", &EnemyAnimEventsCont::AnimPlayLeftFootParticle);
}
