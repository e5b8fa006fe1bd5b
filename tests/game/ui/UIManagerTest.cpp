#include "support/CanvasFixture.h"
#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/SceneSystem.h"
#include "game/ui/UIManager.h"

#include "engine/data/AssetStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

#include <fstream>

using testsupport::EngineTest;
using volley::SceneNode;

namespace {

// The same node by name that the test below reaches by child index 2, 1, 2, 0, 1. The path starts
// at a child of the canvas root, not at the root itself.
constexpr const char* NEXT_BUTTON = "InGameCanvas/RestrictedInGameCanvas/EndGameParent/WinGameParent/NextLevelButton";

class UIManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Replaces the engine without assets that the base SetUp built. Templates and level scenes
        // come from the source assets, so this has to precede any AddCanvas call.
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->NewScene("UiScene");
    }

    void AddSceneSystem(SceneTypes type) {
        SceneNode& node = engine->CreateNode("SceneSystem");
        // The node stays inactive until sceneType is set, so activation already finds the right
        // value.
        node.SetActive(false);
        node.AddComponent<SceneSystem>().sceneType = type;
        node.SetActive(true);
    }
    /// The game's interface canvas, as every scene has it.
    SceneNode& AddCanvas() {
        return engine->Instantiate(engine->Assets().LoadTemplate("GameCanvas"), {}, volley::Quat::Identity());
    }
    UIManager& AddManager(SceneNode& canvas, const char* name = "UIManager") {
        SceneNode& node = engine->CreateNode(name);
        node.SetActive(false);
        UIManager& manager = node.AddComponent<UIManager>();
        manager.gameCanvas = &canvas;
        // Each FindChild result is dereferenced unchecked, so `canvas` must contain this whole
        // path. A test that wants an incomplete canvas passes a full one here and swaps gameCanvas
        // afterwards, before the first frame.
        manager.loseUISpotlightImg =
            canvas.FindChild("InGameCanvas")->FindChild("RestrictedInGameCanvas")->FindChild("EndGameParent")
                ->FindChild("LoseGameParent")->FindChild("Spotlight")->GetComponent<volley::Image>();
        node.SetActive(true);
        return manager;
    }
};

TEST_F(UIManagerTest, ShowsTheCanvasOfTheSceneType) {
    struct Case {
        SceneTypes type;
        bool logo, loading, inGame;
    };
    // The template leaves the in-game canvas shown and the logo and loading ones hidden.
    const Case cases[] = {{SceneTypes::Logo, true, false, false},
                          {SceneTypes::Loading, false, true, false},
                          {SceneTypes::Game, false, false, true},
                          {SceneTypes::None, false, false, true}};
    for (const Case& c : cases) {
        engine->NewScene("UiScene");
        AddSceneSystem(c.type);
        SceneNode& canvas = AddCanvas();
        UIManager& manager = AddManager(canvas);
        Frames(1);
        EXPECT_EQ(manager.logoCanvas->ActiveSelf(), c.logo) << static_cast<int>(c.type);
        EXPECT_EQ(manager.loadingCanvas->ActiveSelf(), c.loading) << static_cast<int>(c.type);
        EXPECT_EQ(manager.inGameCanvas->ActiveSelf(), c.inGame) << static_cast<int>(c.type);
    }
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(UIManagerTest, LocatesEveryPathOfTheShippedCanvas) {
    AddSceneSystem(SceneTypes::Game);
    UIManager& manager = AddManager(AddCanvas());
    Frames(1);
    // An unresolved path is logged as an error, so a count of zero covers the references that are
    // not compared by name below.
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
    EXPECT_EQ(manager.nexLevelButton->Node().Name(), "NextLevelButton");
    EXPECT_EQ(manager.loseLevelButton->Node().Name(), "LoseLevelButton");
    EXPECT_EQ(manager.restartButton->Node().Name(), "RestartButton");
    EXPECT_EQ(manager.levelNumberText->Node().Name(), "Number");
    EXPECT_EQ(manager.totalCoinText->Node().Name(), "TotalCoinText");
    EXPECT_EQ(manager.settingsButton->Node().Name(), "SettingsButton");
    EXPECT_EQ(manager.healthBarParent->Name(), "HealthBarParent");
    EXPECT_EQ(manager.bannerBackground->Name(), "BannerBackground");
}

// Found with a canvas built to the table of located paths alone: the settings panel, which the
// table does not have, cost the whole first frame (no canvas shown, no button wired).
TEST_F(UIManagerTest, ACanvasOfExactlyTheLocatedPathsWorksWithoutASettingsPanel) {
    AddSceneSystem(SceneTypes::Game);
    UIManager& manager = AddManager(AddCanvas());
    SceneNode& canvas = testsupport::LocatedPathsCanvas(*engine);
    manager.gameCanvas = &canvas;
    Frames(1);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0) << (log->Lines().empty() ? "" : log->Lines().back().text);
    EXPECT_FALSE(canvas.Child(0).ActiveSelf()) << "the canvas of the scene type is shown";
    EXPECT_TRUE(canvas.Child(2).ActiveSelf());
    ASSERT_TRUE(manager.settingsButton);
    EXPECT_EQ(&manager.settingsButton->Node(), &canvas.Child(2).Child(0).Child(1).Child(4).Child(1));

    manager.settingsButton->Click();
    manager.settingsButton->Click();
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0) << "the settings button does nothing";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Warning), 1);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Warning,
                              "no settings panel (child 3) under TableCanvas in scene UiScene; the settings button "
                              "does nothing"));

    const int level = PreferenceManager::CurrentLevel();
    manager.nexLevelButton->Click();
    EXPECT_EQ(PreferenceManager::CurrentLevel(), level + 1) << "the end-of-level buttons are wired";
}

TEST_F(UIManagerTest, AMissingChildEndsTheFirstFrameWithItsPathAndScene) {
    AddSceneSystem(SceneTypes::Game);
    // Children are found by index: 0 is Logo, 1 Loading, 2 InGame. InGame gets only child 0, so
    // the lookup of 2/1 is the one that fails.
    SceneNode& canvas = engine->CreateNode("BrokenCanvas");
    engine->CreateNode("Logo", &canvas);
    engine->CreateNode("Loading", &canvas);
    SceneNode& inGame = engine->CreateNode("InGame", &canvas);
    engine->CreateNode("NonRestricted", &inGame); // 2/1 is missing
    UIManager& manager = AddManager(AddCanvas());
    // Works because gameCanvas is first followed in the first frame. The spotlight was already
    // taken from the complete canvas.
    manager.gameCanvas = &canvas;
    Frames(1);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "no child 2/1 under BrokenCanvas in scene UiScene"))
        << (log->Lines().empty() ? "" : log->Lines().back().text);
    // In a Game scene a successful first frame hides the logo. Finding it still active shows that
    // the lookup failed before any canvas was switched.
    EXPECT_TRUE(canvas.Child(0).ActiveSelf()) << "the canvases stay as they were";
    EXPECT_FALSE(manager.restartButton) << "the references after the missing one are not set";
}

TEST_F(UIManagerTest, ASecondManagerRemovesItselfAndNeverReacts) {
    AddSceneSystem(SceneTypes::Game);
    SceneNode& canvas = AddCanvas();
    UIManager& first = AddManager(canvas);
    SceneNode& otherCanvas = AddCanvas();
    UIManager& second = AddManager(otherCanvas, "Duplicate");
    // The Ref turns false once its target is destroyed, while the plain reference `second` must
    // not be used after the next frame.
    const volley::Ref<UIManager> secondRef = &second;
    // Checked before any frame has run: the instance is claimed on activation, so the manager
    // activated first wins.
    EXPECT_EQ(UIManager::instance.UnsafeGet(), &first);
    Frames(1);
    EXPECT_FALSE(secondRef) << "the duplicate's node is destroyed";
    EventManager::WinEvent();
    EXPECT_TRUE(first.winGameParent->ActiveSelf());
    // Looked up through the canvas, since the duplicate that would have held this reference is
    // gone. Its canvas outlives it and must stay untouched by the win.
    SceneNode* otherWin = otherCanvas.FindChild("InGameCanvas")->FindChild("RestrictedInGameCanvas")
                              ->FindChild("EndGameParent")->FindChild("WinGameParent");
    EXPECT_FALSE(otherWin->ActiveSelf());
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(UIManagerTest, ALossFillsTheSpotlightAfterHalfASecondThenPauses) {
    AddSceneSystem(SceneTypes::Game);
    UIManager& manager = AddManager(AddCanvas());
    Frames(1);
    DuringNextFrame([] { EventManager::LoseEvent(); });
    EXPECT_TRUE(manager.loseGameParent->ActiveSelf());
    const volley::Image& spotlight = *manager.loseUISpotlightImg;
    // Sampled in frames of 1/60 s from the frame after the loss.
    Frames(27); // 0.45 s
    EXPECT_FLOAT_EQ(spotlight.FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Frames(18); // 0.75 s
    EXPECT_GT(spotlight.FillAmount(), 0.2f);
    EXPECT_LT(spotlight.FillAmount(), 0.95f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Frames(16); // past 1.0 s
    EXPECT_FLOAT_EQ(spotlight.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f) << "the game stands still behind the lose group";
    // Undoes the pause, which was set through the static Time interface and not on an object this
    // test owns.
    Time::SetTimeScale(1.0f);
}

TEST_F(UIManagerTest, ButtonSetterReplacesRunTimeHandlersAndKeepsWiredOnes) {
    // A copy of the game's data whose next-level button has a call wired in the canvas file.
    const std::filesystem::path assets = temp.Path() / "assets";
    std::filesystem::copy(VOLLEY_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    nlohmann::json canvasFile = nlohmann::json::parse(std::ifstream(assets / "templates/GameCanvas.json"));
    nlohmann::json* next = &canvasFile;
    // Walks down to the next-level button's JSON object. The name check that follows stops the
    // test if the template's child order changes, before a wrong node is edited.
    for (int index : {2, 1, 2, 0, 1}) next = &(*next)["children"][static_cast<size_t>(index)];
    ASSERT_EQ((*next)["name"], "NextLevelButton");
    (*next)["components"].push_back({{"type", "SDKManager"}});
    // The wired call targets the button's own node, which is why an SDKManager was just added
    // there. TestFunction's argument shows up in the log, and that is how the test sees the call
    // run.
    for (nlohmann::json& component : (*next)["components"])
        if (component["type"] == "Button")
            component["onClick"] = {{{"target", NEXT_BUTTON}, {"component", "SDKManager"}, {"method", "TestFunction"},
                                     {"argument", "wired call"}}};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // new engine reads it. That engine starts without the scene from SetUp, so one is created
    // again.
    std::ofstream(assets / "templates/GameCanvas.json") << canvasFile.dump();
    MakeEngine(assets);
    engine->NewScene("UiScene");

    AddSceneSystem(SceneTypes::Game);
    SceneNode& canvas = AddCanvas();
    UIManager& manager = AddManager(canvas);
    volley::Button* button = canvas.Child(2).Child(1).Child(2).Child(0).Child(1).GetComponent<volley::Button>();
    int early = 0;
    // Added before the manager's first frame, which clears run-time handlers and then adds the
    // manager's own.
    button->OnClick().Add([&] { ++early; });
    Frames(1);
    ASSERT_EQ(manager.nexLevelButton.UnsafeGet(), button);
    const int level = PreferenceManager::CurrentLevel();
    // The button sits inside the win group, so the group is shown before the click, as after a
    // real win.
    manager.winGameParent->SetActive(true);
    button->Click();
    EXPECT_EQ(early, 0) << "handlers added at run time before the first frame are removed";
    EXPECT_TRUE(log->Contains("wired call")) << "wired handlers stay";
    EXPECT_EQ(PreferenceManager::CurrentLevel(), level + 1) << "the manager's own handler runs with them";
}

/// The real level scenes: after a loss (a win for the next-level button, which shows only then)
/// each of the three buttons brings a level that runs.
class UIManagerLevelTest : public UIManagerTest {
protected:
    // Build index 2 is the scene of stored level 1, as the table below shows. The two frames let
    // the new scene's manager get through its first frame, and the asserts confirm that it found
    // its buttons.
    void StartLevel() {
        engine->LoadScene(2);
        Frames(2);
        ASSERT_TRUE(UIManager::instance);
        ASSERT_TRUE(UIManager::instance->nexLevelButton);
    }
    void LoseAndWaitForThePause() {
        DuringNextFrame([] { EventManager::LoseEvent(); });
        // 70 frames of 1/60 s are about 1.17 s, past the 1.0 s at which the loss stops time.
        Frames(70);
        ASSERT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    }
};

// Found in a screenshot taken as a level loaded: the frame drawn right after the load, before
// the UI manager's first frame, showed the template's logo canvas over the level.
TEST_F(UIManagerLevelTest, ALevelIsNeverDrawnUnderTheLogo) {
    engine->LoadScene(2);
    ASSERT_TRUE(UIManager::instance);
    SceneNode& logo = UIManager::instance->gameCanvas->Child(0);
    EXPECT_FALSE(logo.ActiveInHierarchy()) << "before the UI manager's first frame";
    Frames(2);
    EXPECT_FALSE(logo.ActiveInHierarchy());
}

TEST_F(UIManagerLevelTest, EveryEndOfLevelButtonEntersTheNextSceneAtTimeScaleOne) {
    struct Case {
        const char* button;
        int storedLevelAfter;
        int buildIndexAfter;
    };
    const Case cases[] = {{"next level", 2, 3}, {"restart", 1, 2}, {"lose level", 1, 2}};
    for (const Case& c : cases) {
        PreferenceManager::SetCurrentLevel(1);
        StartLevel();
        const std::string button = c.button;
        if (button == "next level") EventManager::WinEvent();
        else LoseAndWaitForThePause();
        const volley::Ref<volley::Button> target = button == "next level" ? UIManager::instance->nexLevelButton
                                                   : button == "restart"  ? UIManager::instance->restartButton
                                                                          : UIManager::instance->loseLevelButton;
        log->Clear();
        DuringNextFrame([&] { target->Click(); });
        EXPECT_EQ(engine->ActiveScene().BuildIndex(), c.buildIndexAfter) << c.button;
        EXPECT_EQ(PreferenceManager::CurrentLevel(), c.storedLevelAfter) << c.button;
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << c.button;
        Frames(2);
        EXPECT_TRUE(log->Contains("Event Debug Level Start")) << c.button << ": the new level started";
        const double before = Time::GameTime();
        Frames(30);
        EXPECT_GT(Time::GameTime(), before + 0.4) << c.button << ": game time runs in the new scene";
    }
}

} // namespace
