#pragma once
// The shipped game canvas with a UI manager in a scene of its own, wired and past its first
// frame, as a level's interface stands when the player first sees it.

#include "game/ui/SceneSystem.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"

namespace testsupport {

inline UIManager& StartLevelInterface(volley::Engine& engine) {
    engine.NewScene("UiScene");
    volley::SceneNode& system = engine.CreateNode("SceneSystem");
    system.SetActive(false);
    system.AddComponent<SceneSystem>().sceneType = SceneTypes::Game;
    system.SetActive(true);
    volley::SceneNode& canvas = engine.Instantiate(engine.Assets().LoadTemplate("GameCanvas"), {}, volley::Quat::Identity());
    volley::SceneNode& node = engine.CreateNode("UIManager");
    node.SetActive(false);
    UIManager& manager = node.AddComponent<UIManager>();
    manager.gameCanvas = &canvas;
    node.SetActive(true);
    engine.Frame(1.0f / 60.0f);
    return manager;
}

} // namespace testsupport
