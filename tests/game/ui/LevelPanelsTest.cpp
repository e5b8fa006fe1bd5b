#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/ui/LevelCounterUI.h"
#include "game/ui/LevelEndPanel.h"
#include "game/ui/LevelTextViewer.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/PressToStart.h"
#include "game/ui/RestartButton.h"
#include "game/ui/SceneSystem.h"

#include "engine/data/AssetStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

using testsupport::EngineTest;
using volley::Button;
using volley::SceneNode;
using volley::TextLabel;

namespace {

/// Counts raises of the bus events the panels send.
struct EventCounter : volley::Component {
    int starts = 0, wins = 0, losses = 0, ends = 0;
    void Start() { ++starts; }
    void Win() { ++wins; }
    void Lose() { ++losses; }
    void End() { ++ends; }
    // Has to be called by hand once the counter is on its node; without it the counts stay at 0.
    void Listen() {
        EventManager::OnGameStart.Add(this, &EventCounter::Start);
        EventManager::OnWin.Add(this, &EventCounter::Win);
        EventManager::OnLose.Add(this, &EventCounter::Lose);
        EventManager::OnSceneEnd.Add(this, &EventCounter::End);
    }
    // The signals belong to EventManager and not to the node, so a handler left behind would refer
    // to a destroyed counter. Keep these four in step with Listen.
    void OnDestroy() override {
        EventManager::OnGameStart.Remove(this, &EventCounter::Start);
        EventManager::OnWin.Remove(this, &EventCounter::Win);
        EventManager::OnLose.Remove(this, &EventCounter::Lose);
        EventManager::OnSceneEnd.Remove(this, &EventCounter::End);
    }
};

class LevelPanelsTest : public EngineTest {
protected:
    /// Survives scene loads, so it can be read after a button loaded the next scene.
    EventCounter& Counter() {
        SceneNode& node = engine->CreateNode("Counter");
        engine->MarkSurviveLoads(node);
        EventCounter& counter = node.AddComponent<EventCounter>();
        counter.Listen();
        return counter;
    }
    // Queued input is taken in by a frame. The frame between down and up makes them arrive as a
    // press and a later release, not both at once.
    void Press() {
        engine->GetInput().QueuePointerDown({10, 10});
        Frames(1);
        engine->GetInput().QueuePointerUp({10, 10});
        Frames(1);
    }
};

TEST_F(LevelPanelsTest, ThePreGameScreenStartsTheLevelAtTheFirstPressOnly) {
    EventCounter& counter = Counter();
    SceneNode& screen = engine->CreateNode("PreGame");
    SceneNode& node = engine->CreateNode("PressToStart");
    node.SetActive(false);
    node.AddComponent<PressToStart>()._preGameCanvas = &screen;
    node.SetActive(true);
    // Frames without input come first, to show that the level does not start by itself.
    Frames(2);
    EXPECT_EQ(counter.starts, 0) << "no press, no start";
    Press();
    EXPECT_EQ(counter.starts, 1);
    EXPECT_FALSE(screen.ActiveSelf());
    Press();
    EXPECT_EQ(counter.starts, 1) << "a press on the hidden screen raises nothing";
}

TEST_F(LevelPanelsTest, APressWhileThePreGameScreenIsHiddenRaisesNothing) {
    EventCounter& counter = Counter();
    SceneNode& parent = engine->CreateNode("Canvas");
    SceneNode& screen = engine->CreateNode("PreGame", &parent);
    parent.SetActive(false); // the screen itself is active, its parent is not
    SceneNode& node = engine->CreateNode("PressToStart");
    node.SetActive(false);
    node.AddComponent<PressToStart>()._preGameCanvas = &screen;
    node.SetActive(true);
    // The press must be judged by whether the screen is visible through its parents. A look at the
    // screen's own flag alone would start the level here.
    Press();
    EXPECT_EQ(counter.starts, 0);
    // The flag is untouched, so the press was ignored and did not hide the screen either.
    EXPECT_TRUE(screen.ActiveSelf());
}

class LevelEndPanelTest : public LevelPanelsTest {
protected:
    void SetUp() override {
        LevelPanelsTest::SetUp();
        // Replaces the engine made by the base fixture with one over the source assets, because
        // the buttons under test load the real level scenes.
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->NewScene("Panels");
        SceneNode& system = engine->CreateNode("SceneSystem");
        system.SetActive(false);
        // The type is set while the node is inactive, so the system already counts as a game scene
        // when it becomes active.
        system.AddComponent<SceneSystem>().sceneType = SceneTypes::Game;
        system.SetActive(true);
        win = &engine->CreateNode("Win");
        lose = &engine->CreateNode("Lose");
        // Both panels start hidden, so one found active later was shown by the code under test.
        win->SetActive(false);
        lose->SetActive(false);
        next = &engine->CreateNode("Next").AddComponent<Button>();
        retry = &engine->CreateNode("Retry").AddComponent<Button>();
        SceneNode& node = engine->CreateNode("LevelEndPanel");
        node.SetActive(false);
        LevelEndPanel& panel = node.AddComponent<LevelEndPanel>();
        panel._winPanel = win;
        panel._losePanel = lose;
        panel._nextButton = next;
        panel._retryButton = retry;
        node.SetActive(true);
        Frames(1);
    }
    // These nodes belong to the current scene and go with it. After a click that loads a level the
    // pointers must not be used any more.
    SceneNode* win = nullptr;
    SceneNode* lose = nullptr;
    Button* next = nullptr;
    Button* retry = nullptr;
};

TEST_F(LevelEndPanelTest, NextRaisesWinStoresTheNextLevelAndLoadsItOnce) {
    PreferenceManager::SetCurrentLevel(3);
    EventCounter& counter = Counter();
    bool interactable = true, winShown = false;
    DuringNextFrame([&] { // the panel's scene is gone after this frame
        next->Click();
        next->Click();
        interactable = next->Interactable();
        winShown = win->ActiveSelf();
    });
    EXPECT_EQ(counter.wins, 1);
    EXPECT_EQ(counter.ends, 1) << "the button cannot be pressed twice";
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 4);
    EXPECT_FALSE(interactable);
    EXPECT_TRUE(winShown) << "its own OnWin shows the win panel";
    EXPECT_EQ(engine->ActiveScene().Name(), "Level_04");
}

TEST_F(LevelEndPanelTest, RetryRaisesLoseKeepsTheLevelAndReloadsIt) {
    PreferenceManager::SetCurrentLevel(3);
    EventCounter& counter = Counter();
    bool interactable = true;
    DuringNextFrame([&] {
        retry->Click();
        interactable = retry->Interactable();
    });
    EXPECT_EQ(counter.losses, 1);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 3);
    EXPECT_FALSE(interactable);
    // Level 3 has its own scene, so this differs from a fallback to the first level.
    EXPECT_EQ(engine->ActiveScene().Name(), "Level_03");
}

TEST_F(LevelEndPanelTest, ThePanelsFollowTheBusAndTheRestartButtonReloads) {
    // No button is involved here: the events alone must show the panels.
    EventManager::LoseEvent();
    EXPECT_TRUE(lose->ActiveSelf());
    EXPECT_FALSE(win->ActiveSelf());
    EventManager::WinEvent();
    EXPECT_TRUE(win->ActiveSelf());

    PreferenceManager::SetCurrentLevel(2);
    SceneNode& node = engine->CreateNode("Restart");
    node.SetActive(false);
    Button& button = node.AddComponent<Button>();
    // RestartButton is given no reference, so it has to work with the Button on its own node. The
    // node stays inactive until both are there.
    node.AddComponent<RestartButton>();
    node.SetActive(true);
    DuringNextFrame([&] { button.Click(); });
    EXPECT_EQ(engine->ActiveScene().Name(), "Level_02");
}

TEST_F(LevelPanelsTest, TheLevelCounterShowsTheStoredLevel) {
    struct Case {
        int stored; // 0: nothing stored
        const char* text;
    };
    // The order of the rows matters: once 12 is stored, the case with nothing stored could no
    // longer be tested.
    for (const Case& c : {Case{0, "#1"}, Case{12, "#12"}}) { // the preferences persist between the two
        MakeEngine();
        // A row with 0 skips the store, so its "#1" has to come from the default level.
        if (c.stored) PreferenceManager::SetCurrentLevel(c.stored);
        TextLabel& label = engine->CreateNode("Label").AddComponent<TextLabel>();
        SceneNode& node = engine->CreateNode("Counter");
        node.SetActive(false);
        node.AddComponent<LevelCounterUI>()._currentLevelText = &label;
        node.SetActive(true);
        Frames(1);
        EXPECT_EQ(label.Text(), c.text);
    }
}

TEST_F(LevelPanelsTest, TheResourceLabelFollowsTheAmountFromItsFirstFrameOn) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    Resource& coins = engine->Assets().Load<Resource>("Coins");
    coins.SetAmount(0);
    SceneNode& node = engine->CreateNode("Viewer");
    node.SetActive(false);
    TextLabel& label = node.AddComponent<TextLabel>();
    node.AddComponent<LevelTextViewer>().levelProgression = &coins;
    node.SetActive(true);
    coins.SetAmount(3); // enabled, but the label is taken only on the first frame
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
    // The change to 3 came before the label was taken, so the first frame has to show the current
    // amount without waiting for another change.
    Frames(1);
    EXPECT_EQ(label.Text(), "Current level: 3");
    coins.SetAmount(0);
    EXPECT_EQ(label.Text(), "Current level: 0");
    // 0 plus 7. No frame runs between change and check, so the text must be updated by the change
    // itself.
    coins.Increase(7);
    EXPECT_EQ(label.Text(), "Current level: 7");
    node.SetActive(false);
    coins.SetAmount(1);
    EXPECT_EQ(label.Text(), "Current level: 7") << "a disabled label no longer follows";

    SceneNode& coinNode = engine->CreateNode("Coins");
    coinNode.SetActive(false);
    TextLabel& coinLabel = coinNode.AddComponent<TextLabel>();
    // Same field and same resource as the viewer above, but the text is the bare number. It shows
    // 1, the amount set while the first label was disabled.
    coinNode.AddComponent<CoinTextViewer>().levelProgression = &coins;
    coinNode.SetActive(true);
    Frames(1);
    EXPECT_EQ(coinLabel.Text(), "1");
}

} // namespace
