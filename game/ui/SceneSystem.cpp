/*
 * Picks the level scene and the moment to load it. The first frame starts a routine or raises the
 * scene start event, depending on sceneType; the scene end event leads to LoadLevel, which loads
 * directly or through LoadGameScene. The stored level is read only when the load is requested, so
 * a win must raise it before the scene end event.
 */
#include "game/ui/SceneSystem.h"

#include "game/core/EventManager.h"
#include "game/ui/PreferenceManager.h"

#include "engine/data/AsyncSceneLoad.h"

#include <algorithm>

void SceneSystem::Describe(FieldVisitor& v) {
    v.Field("hasTutorial", hasTutorial);
    v.Field("interstitialLoadingScene", interstitialLoadingScene);
    v.Field("singleSceneGame", singleSceneGame);
    v.Field("sceneType", sceneType);
}

int LevelSceneIndex(int level, int sceneCount, bool singleSceneGame) {
    if (singleSceneGame) return 2;
    const int levelScenes = sceneCount - 2;
    // Zero-based, and clamped so that the remainder below cannot go negative.
    const int fromFirst = std::max(level, 1) - 1;
    // With 5 scenes there are 3 level scenes: level 3 gives 2 + 2 % 3 = 4, and level 4 wraps to 2
    // + 3 % 3 = 2.
    if (levelScenes >= 1) return 2 + fromFirst % levelScenes;
    if (levelScenes == 0) return 2 + fromFirst; // no level scene: the loader reports the bad index
    return 2;
}

int SceneSystem::SceneToLoad() const {
    return LevelSceneIndex(PreferenceManager::CurrentLevel(), Engine::Current().SceneCount(), singleSceneGame);
}

void SceneSystem::LoadLevel() {
    // A loss pauses the game behind its panel; no scene may begin paused, whichever button
    // (or the restart) brought it.
    Time::SetTimeScale(1.0f);
    if (interstitialLoadingScene) {
        StartRoutine(LoadGameScene());
        return;
    }
    Engine::Current().LoadScene(SceneToLoad());
}

void SceneSystem::RestartGame() {
    LoadLevel();
}

void SceneSystem::SceneEndSceneSystem() {
    LoadLevel();
}

void SceneSystem::SetEvents(bool enable) {
    if (enable) EventManager::OnSceneEnd.Add(this, &SceneSystem::SceneEndSceneSystem);
    else EventManager::OnSceneEnd.Remove(this, &SceneSystem::SceneEndSceneSystem);
}

void SceneSystem::SceneLoader() {
    switch (sceneType) {
    case SceneTypes::Logo: StartRoutine(LoadLoadingScene()); break;
    case SceneTypes::Loading: StartRoutine(LoadGameScene()); break;
    case SceneTypes::Game: EventManager::SceneStartEvent(); break;
    case SceneTypes::None: break;
    }
}

Routine SceneSystem::LoadLoadingScene() {
    co_await WaitForSeconds{1.0f};
    Engine::Current().LoadScene(1);
}

Routine SceneSystem::LoadGameScene() {
    co_await WaitForSeconds{0.5f};
    std::shared_ptr<volley::AsyncSceneLoad> load = Engine::Current().LoadSceneAsync(SceneToLoad());
    // Without a load object there is no progress to follow, so the routine ends.
    if (!load) co_return;
    while (load->Progress() < 1.0f) {
        loadingProgress = load->Progress();
        // Yielding once per pass lets frames run during the load, so LoadingProgressUI can draw
        // each new value.
        co_await volley::EndOfFrame{};
    }
}

void SceneSystem::OnCreate() {
    if (!instance) instance = this;
    SetEvents(true);
}

void SceneSystem::OnFirstFrame() {
    SceneLoader();
}

void SceneSystem::OnDisable() {
    SetEvents(false);
}

void SceneSystem::OnDestroy() {
    if (instance == this) instance.Reset();
}
