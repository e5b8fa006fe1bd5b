#pragma once
// The shipped game canvas with a UI manager in a scene of its own, wired and past its first
// frame, as a level's interface stands when the player first sees it.

#include "support/EngineFixture.h"

#include "game/ui/SceneSystem.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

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

/// The shipped level interface on a 540 x 960 screen, pressed by a finger through the input.
class LevelInterfaceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->GetInput().SetScreenSize(540, 960);
        ui = &StartLevelInterface(*engine);
    }

    /// A finger down and up again at `at` (screen pixels, y up).
    void TapAt(volley::Vec2 at) {
        engine->GetInput().QueueTouchDown(0, at);
        Frames(1);
        engine->GetInput().QueueTouchUp(0, at);
        Frames(1);
    }
    void Tap(const volley::SceneNode& node) {
        ASSERT_TRUE(node.ActiveInHierarchy()) << node.Path() << " is not there to be tapped";
        TapAt(node.GetComponent<volley::RectTransform>()->ScreenRect().Center());
    }
    /// Whether game time stood still over a few frames.
    bool TimeStands() {
        const double before = volley::Time::GameTime();
        Frames(10);
        return volley::Time::GameTime() == before;
    }

    UIManager* ui = nullptr;
};

} // namespace testsupport
