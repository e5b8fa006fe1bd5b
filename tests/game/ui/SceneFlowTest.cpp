#include "support/EngineFixture.h"
#include "support/IgnoringFieldVisitor.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/SceneCanvasManager.h"
#include "game/ui/SceneSystem.h"
#include "game/ui/SDKManager.h"
#include "game/ui/TestSceneLoader.h"

#include "engine/data/BuildSettings.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testsupport::EngineTest;

namespace {

// With n = sceneCount - 2 level scenes, the index is 2 + (level - 1) % n. For 5 scenes n is 3:
// level 4 gives 2 + 3 % 3 = 2 and level 5 gives 3.
TEST(LevelSceneIndexTest, CyclesOverTheLevelScenesOfTheBuild) {
    struct Case {
        int level, sceneCount;
        bool single;
        int expected;
    };
    // With 2 scenes n is 0 and there is nothing to cycle over, so level 5 gives 5 + 1 = 6 without
    // a remainder being taken. With `single` set, level 9 gives 2, where the cycle would give 2 +
    // 8 % 3 = 4.
    const Case cases[] = {
        {1, 5, false, 2}, {2, 5, false, 3}, {3, 5, false, 4}, {4, 5, false, 2}, {5, 5, false, 3},
        {6, 5, false, 4}, {7, 5, false, 2}, {8, 5, false, 3}, {9, 5, true, 2},  {1, 2, false, 2},
        {5, 2, false, 6}, {3, 1, false, 2}, {1, 3, false, 2}, {4, 3, false, 2},
        // Below 1 only from outside the game: played as level 1, never the logo or loading scene.
        {0, 5, false, 2}, {-4, 5, false, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelSceneIndex(c.level, c.sceneCount, c.single), c.expected)
            << "level " << c.level << " of " << c.sceneCount << " scenes";
}

// The width counts digits and not the sign, so -7 becomes -007. Longer numbers are not cut.
TEST(SDKManagerFormatTest, PadsToThreeDigits) {
    EXPECT_EQ(SDKManager::FormatLevel(0), "000");
    EXPECT_EQ(SDKManager::FormatLevel(7), "007");
    EXPECT_EQ(SDKManager::FormatLevel(12), "012");
    EXPECT_EQ(SDKManager::FormatLevel(1234), "1234");
    EXPECT_EQ(SDKManager::FormatLevel(-7), "-007");
}

class SceneFlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
    }
    /// Runs frames until the active scene has `buildIndex`, at most `seconds` of game time.
    bool RunUntilScene(int buildIndex, float seconds) {
        // 60 frames make a second, so 0.5 allows 30 frames. The check comes before each frame: a
        // scene that is already active returns true without running any.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (engine->ActiveScene().BuildIndex() == buildIndex) return true;
            engine->Frame(FRAME);
        }
        // The frame run last in the loop has not been checked yet.
        return engine->ActiveScene().BuildIndex() == buildIndex;
    }
};

TEST_F(SceneFlowTest, LaunchGoesFromLogoToLoadingToTheStoredLevel) {
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 1) << "nothing stored yet";
    engine->LoadScene(0);
    // 59 frames are just under a second and 61 just over. The gap leaves room for rounding in the
    // summed frame times.
    Frames(59);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 0);
    Frames(2);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1) << "the loading scene 1 s after launch";
    Frames(29);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1);
    ASSERT_TRUE(RunUntilScene(2, 0.5f)) << "the asynchronous level load follows 0.5 s later";
    // The level's start line is expected once the new scene has run a frame of its own.
    engine->Frame(FRAME);
    EXPECT_TRUE(log->Contains("Event Debug Level Start Level_001"));
}

TEST_F(SceneFlowTest, StoredLevelsSelectTheLevelScenesInACycle) {
    // The last level scene of the build, then the cycle from the start again.
    const int levelScenes = static_cast<int>(engine->Build().scenes.size()) - 2;
    ASSERT_GE(levelScenes, 2);
    const struct {
        int level, buildIndex;
    } cases[] = {{1, 2}, {2, 3}, {levelScenes, levelScenes + 1}, {levelScenes + 1, 2}, {levelScenes + 2, 3}};
    for (const auto& c : cases) {
        PreferenceManager::SetCurrentLevel(c.level);
        engine->LoadScene(1);
        EXPECT_TRUE(RunUntilScene(c.buildIndex, 2.0f)) << "level " << c.level;
    }
}

TEST_F(SceneFlowTest, NextLevelAndRetryLogTheirLinesAndLoadTheSelectedLevel) {
    PreferenceManager::SetCurrentLevel(4);
    engine->LoadScene(2);
    engine->Frame(FRAME);
    // A next-level button: win, raise the stored level, then end the scene.
    DuringNextFrame([] {
        EventManager::WinEvent();
        PreferenceManager::SetCurrentLevel(PreferenceManager::CurrentLevel() + 1);
        EventManager::SceneEndEvent();
    });
    EXPECT_TRUE(log->Contains("Event Debug Level Win Level_004"));
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 5);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 6);
    engine->Frame(FRAME);
    // A retry button: lose, then end the scene.
    log->Clear();
    DuringNextFrame([] {
        EventManager::LoseEvent();
        EventManager::SceneEndEvent();
    });
    EXPECT_TRUE(log->Contains("Event Debug Level Fail Level_005"));
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 5);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 6);
}

TEST_F(SceneFlowTest, ALevelSceneLeavesNoHandlersBehindWhenUnloaded) {
    // Level 1 also has its hints' handlers; each level counts its own.
    engine->LoadScene(2);
    engine->Frame(FRAME);
    const size_t firstLevel = EventManager::HandlerCount();
    EXPECT_GT(firstLevel, 0u);
    engine->LoadScene(3);
    engine->Frame(FRAME); // the waves and spawners wait for the first press from their first frame
    const size_t secondLevel = EventManager::HandlerCount();
    EXPECT_GT(secondLevel, 0u);
    engine->LoadScene(2);
    engine->Frame(FRAME);
    EXPECT_EQ(EventManager::HandlerCount(), firstLevel) << "the old level's handlers are gone, the new level's are in";
    engine->LoadScene(3);
    engine->Frame(FRAME);
    EXPECT_EQ(EventManager::HandlerCount(), secondLevel);
    engine->NewScene("empty");
    EXPECT_EQ(EventManager::HandlerCount(), 0u);
}

TEST_F(SceneFlowTest, OnlyAGameSceneAnnouncesItsStart) {
    int starts = 0;
    volley::SignalToken token = EventManager::OnSceneStart.Add([&] { ++starts; });
    for (SceneTypes type : {SceneTypes::None, SceneTypes::Logo, SceneTypes::Loading}) {
        engine->NewScene("scene");
        // This node is active from the start, so the type is set after the component was added but
        // before the first frame, in which the start would be announced.
        engine->CreateNode("system").AddComponent<SceneSystem>().sceneType = type;
        engine->Frame(FRAME);
    }
    EXPECT_EQ(starts, 0);
    engine->NewScene("level");
    engine->CreateNode("system").AddComponent<SceneSystem>().sceneType = SceneTypes::Game;
    engine->Frame(FRAME);
    EXPECT_EQ(starts, 1);
    // The handler refers to a local variable and must leave the bus before the function returns.
    EventManager::OnSceneStart.Remove(token);
}

TEST_F(SceneFlowTest, ALevelStoredBelowOneIsPlayedAsLevelOne) {
    engine->Prefs().SetInt(PreferenceManager::CURRENT_LEVEL_KEY, -3);
    engine->LoadScene(1);
    EXPECT_TRUE(RunUntilScene(2, 2.0f));
    Frames(120); // the level start, the HUD and the log lines all read the level
    engine->Prefs().SetInt(PreferenceManager::CURRENT_LEVEL_KEY, -5);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 1);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 1);
    std::vector<std::string> warnings;
    for (const volley::TestLogSink::Line& line : log->Lines())
        if (line.channel == volley::LogChannel::LC_Warning && line.text.find("is below 1") != std::string::npos)
            warnings.push_back(line.text);
    EXPECT_THAT(warnings, testing::ElementsAre("stored level -3 is below 1; playing level 1",
                                               "stored level -5 is below 1; playing level 1"))
        << "once per bad value";
}

TEST_F(SceneFlowTest, TheNextButtonStepsToTheFollowingBuildIndex) {
    engine->LoadScene(2);
    volley::SceneNode& loaderNode = engine->CreateNode("loader");
    loaderNode.AddComponent<TestSceneLoader>();
    volley::SceneNode& canvas = engine->CreateNode("canvas");
    canvas.SetActive(false);
    volley::Button& button = canvas.AddComponent<volley::Button>();
    SceneCanvasManager& manager = canvas.AddComponent<SceneCanvasManager>();
    struct Wire : testsupport::IgnoringFieldVisitor {
        volley::Button* button;
        // The manager's button is set through its field description. Each reference it offers gets
        // the button, whatever its name or type, so this fits only while its references are meant
        // for a Button.
        void VisitRef(const char*, volley::RefBase& ref, const volley::RefTypeInfo&) override { ref.Set(button); }
    } wire;
    wire.button = &button;
    // Must come before activation, so that the manager finds its button when it becomes active.
    manager.Describe(wire);
    canvas.SetActive(true);
    engine->Frame(FRAME);
    button.Click();
    engine->Frame(FRAME);
    // One past scene 2. The stored level plays no part in this step.
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 3);
    EXPECT_TRUE(TestSceneLoader::Instance()) << "the loader survived the load";
}

} // namespace
