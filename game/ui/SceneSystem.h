#pragma once
// SceneSystem: one per scene. On its first frame it does what its kind of scene does: the logo
// moves on to the loading scene after 1 s, the loading scene loads the current level after
// 0.5 s, a level announces its start (OnSceneStart). A scene end loads the level that the
// stored level number selects; levels cycle over the level scenes of the build.

#include "game/core/EngineTypes.h"
#include "game/ui/SceneTypes.h"

class SceneSystem : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The current scene's scene system; cleared when it is destroyed.
    static inline Ref<SceneSystem> instance;

    /// Which kind of scene this is.
    SceneTypes sceneType = SceneTypes::None;
    /// Progress 0..1 of the running asynchronous level load, refreshed each frame.
    float loadingProgress = 0.0f;

    /// Build index of the level scene for the stored level.
    int SceneToLoad() const;
    /// Loads that scene, at once or through the delayed asynchronous load.
    void LoadLevel();
    void RestartGame();
    /// OnSceneEnd handler.
    void SceneEndSceneSystem();
    void SetEvents(bool enable);
    void SceneLoader();
    Routine LoadLoadingScene();
    Routine LoadGameScene();

    bool hasTutorial = false;
    bool interstitialLoadingScene = false;
    bool singleSceneGame = false;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// Level scene index for stored level `level` in a build of `sceneCount` scenes (0 logo,
/// 1 loading, 2 and up levels). Levels below 1 count as level 1.
int LevelSceneIndex(int level, int sceneCount, bool singleSceneGame);
