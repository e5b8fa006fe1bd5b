#include "support/EngineFixture.h"
#include "support/LevelInterface.h"

#include "game/core/EventManager.h"
#include "game/core/HapticManager.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/SceneSystem.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"

#include "engine/audio/Audio.h"
#include "engine/data/AssetStore.h"
#include "engine/io/Vibration.h"

#include <vector>

using testsupport::EngineTest;
using volley::SceneNode;

namespace {

class SettingsPanelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        volley::Audio::SetMuted(false);
        StartLevelInterface();
    }
    void TearDown() override {
        volley::Audio::SetMuted(false);
        // The hook may refer to a vector local to the finished test, so it is dropped before the
        // engine is torn down.
        volley::Vibration::SetHook(nullptr);
        EngineTest::TearDown();
    }

    /// A fresh engine over the same data folder, as at the next start of the game.
    void Restart() {
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        volley::Audio::SetMuted(false);
        PreferenceManager::ApplySettings();
        StartLevelInterface();
    }
    void StartLevelInterface() {
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        manager = &testsupport::StartLevelInterface(*engine);
    }
    void Click(volley::Button& button) {
        DuringNextFrame([&] { button.Click(); });
        Frames(1);
    }
    /// Opens the panel with the settings button and returns it.
    SettingsPanel& Open() {
        Click(*manager->settingsButton);
        SceneNode& panel = *manager->settingsPanel;
        EXPECT_TRUE(panel.ActiveInHierarchy());
        SettingsPanel* settings = panel.GetComponent<SettingsPanel>();
        EXPECT_NE(settings, nullptr);
        return *settings;
    }

    UIManager* manager = nullptr;
};

TEST_F(SettingsPanelTest, TogglesChangeTheSettingsAndLastAcrossARestart) {
    EXPECT_TRUE(manager->settingsButton->Node().ActiveInHierarchy()) << "the settings button shows in a level";
    SettingsPanel& panel = Open();
    EXPECT_EQ(panel.soundLabel->Text(), "Sound: on");
    EXPECT_EQ(panel.vibrationLabel->Text(), "Vibration: on");

    Click(*panel.soundButton);
    Click(*panel.vibrationButton);
    EXPECT_EQ(panel.soundLabel->Text(), "Sound: off");
    EXPECT_EQ(panel.vibrationLabel->Text(), "Vibration: off");
    EXPECT_TRUE(volley::Audio::Muted()) << "sound goes off at once";
    Click(*panel.closeButton);
    EXPECT_FALSE(manager->settingsPanel->ActiveSelf());

    Restart();
    EXPECT_FALSE(PreferenceManager::SoundOn());
    EXPECT_FALSE(PreferenceManager::VibrationOn());
    EXPECT_TRUE(volley::Audio::Muted()) << "the stored setting applies at start";
    SettingsPanel& again = Open();
    EXPECT_EQ(again.soundLabel->Text(), "Sound: off");
    EXPECT_EQ(again.vibrationLabel->Text(), "Vibration: off");
    // Only sound is switched back on. The next restart then shows that the two settings are stored
    // separately.
    Click(*again.soundButton);
    EXPECT_FALSE(volley::Audio::Muted());

    Restart();
    EXPECT_TRUE(PreferenceManager::SoundOn());
    EXPECT_FALSE(PreferenceManager::VibrationOn());
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(SettingsPanelTest, TheSettingsButtonOrTheEndOfTheLevelClosesAnOpenPanel) {
    Open();
    Click(*manager->settingsButton);
    EXPECT_FALSE(manager->settingsPanel->ActiveSelf());
    // The panel is opened again for each ending, so each has an open panel to close.
    for (bool bWin : {true, false}) {
        Open();
        DuringNextFrame([&] { bWin ? EventManager::WinEvent() : EventManager::LoseEvent(); });
        Frames(1);
        EXPECT_FALSE(manager->settingsPanel->ActiveSelf()) << (bWin ? "win" : "lose");
    }
}

TEST_F(SettingsPanelTest, VibrationGoesThroughThePlatformHookUnlessSwitchedOff) {
    std::vector<int> calls;
    volley::Vibration::SetHook([&](int ms) { calls.push_back(ms); });
    HapticManager::Vibrate(20);
    PreferenceManager::SetVibrationOn(false);
    // Must not reach the hook: `calls` ends up with a single 20, from the first call.
    HapticManager::Vibrate(20);
    PreferenceManager::SetVibrationOn(true);

    SceneNode& node = engine->CreateNode("HapticManager");
    // The static Vibrate worked without this component. It is added to turn wall damage and a loss
    // into vibrations.
    node.AddComponent<HapticManager>();
    Frames(1);
    EventManager::WallHealthChangedEvent({100.0f, 90.0f});
    EventManager::LoseEvent();
    // Comparing the whole list checks the order and also that nothing else vibrated.
    EXPECT_EQ(calls, (std::vector<int>{20, HapticManager::WALL_HIT_MS, HapticManager::LOSE_MS}));
}

} // namespace
