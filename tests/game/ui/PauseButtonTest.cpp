#include "support/LevelInterface.h"

#include "game/ui/PauseButton.h"
#include "game/ui/SceneSystem.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"


using volley::SceneNode;
using volley::Time;

namespace {

// The level's interface as a finger meets it: the shipped canvas, pressed through the input.
class PauseButtonTest : public testsupport::LevelInterfaceTest {
protected:
    void SetUp() override {
        LevelInterfaceTest::SetUp();
        pause = engine->FindFirst<PauseButton>();
        ASSERT_NE(pause, nullptr) << "the level's interface has a pause button";
        TapAt(volley::Vec2{270, 480}); // the first press clears the pre-game screen
        ASSERT_FALSE(ui->preGameParent->ActiveSelf());
    }


    SceneNode& Close() { return ui->settingsPanel->GetComponent<SettingsPanel>()->closeButton->Node(); }

    PauseButton* pause = nullptr;
};

// Found by playing on a touch screen: only P and Escape paused, so a finger could not.
TEST_F(PauseButtonTest, AFingerPausesWithTheButtonAndGoesOnWithTheBandOrTheButton) {
    SceneNode& band = *pause->band;
    EXPECT_FALSE(band.ActiveSelf()) << "no band while the game runs";
    EXPECT_EQ(pause->icon->Text(), PauseButton::PAUSE_ICON);

    Tap(pause->Node());
    EXPECT_TRUE(Time::Paused());
    EXPECT_TRUE(TimeStands());
    EXPECT_TRUE(band.ActiveInHierarchy()) << "the band's tap area shows while paused";
    EXPECT_TRUE(pause->BandShown());
    EXPECT_EQ(pause->icon->Text(), PauseButton::RESUME_ICON);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "the pause leaves the time scale alone";

    Tap(band);
    EXPECT_FALSE(Time::Paused()) << "a tap on the band goes on";
    EXPECT_FALSE(band.ActiveSelf());
    EXPECT_FALSE(TimeStands());

    Tap(pause->Node());
    Tap(pause->Node());
    EXPECT_FALSE(Time::Paused()) << "a second tap on the button goes on";
    EXPECT_EQ(pause->icon->Text(), PauseButton::PAUSE_ICON);
}

TEST_F(PauseButtonTest, ThePauseOfAKeyShowsTheBandAndATapOnItGoesOn) {
    engine->GetInput().QueueKeyDown(volley::Key::K_P);
    Frames(1);
    ASSERT_TRUE(Time::Paused());
    Tap(*pause->band);
    EXPECT_FALSE(Time::Paused());
}

// Found with docs/settings-example.json: the level was lost at 40.9 s behind the open panel.
TEST_F(PauseButtonTest, TheOpenSettingsPanelPausesAndItsClosingGivesBackWhatWasBefore) {
    for (const bool bPausedBefore : {false, true}) {
        if (bPausedBefore) Tap(pause->Node());
        ASSERT_EQ(Time::Paused(), bPausedBefore);
        Tap(ui->settingsButton->Node());
        ASSERT_TRUE(ui->settingsPanel->ActiveSelf());
        EXPECT_TRUE(Time::Paused()) << "paused before: " << bPausedBefore;
        EXPECT_TRUE(TimeStands()) << "the fight goes on behind the panel; paused before: " << bPausedBefore;
        EXPECT_FALSE(pause->BandShown()) << "no band across the open panel";
        EXPECT_FALSE(pause->band->ActiveSelf());

        Tap(Close());
        ASSERT_FALSE(ui->settingsPanel->ActiveSelf());
        EXPECT_EQ(Time::Paused(), bPausedBefore) << "closing gives back the pause as it was";
        EXPECT_EQ(pause->band->ActiveSelf(), bPausedBefore);
        if (bPausedBefore) Tap(*pause->band);
        EXPECT_FALSE(Time::Paused());
    }

    // P at the desktop while the panel is open ends no pause: the fight stays still behind it.
    Tap(ui->settingsButton->Node());
    engine->GetInput().QueueKeyDown(volley::Key::K_P);
    Frames(1);
    EXPECT_TRUE(TimeStands());
    Tap(Close());
    EXPECT_FALSE(Time::Paused());
}

} // namespace
