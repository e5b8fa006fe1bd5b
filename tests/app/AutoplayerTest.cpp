/*
 * Has the autoplayer win level 1 with its tap on the next-level button turned off, then checks
 * that it stays there and that the logged button rectangle is right. The log line drives the test:
 * its first appearance ends the play loop, its count shows that it is not repeated, and its
 * numbers give the place to press at the end.
 */
#include "support/EngineFixture.h"

#include "Autoplayer.h"

#include "game/ui/UIManager.h"

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <cstdio>

using testsupport::EngineTest;

namespace {

constexpr int LEVEL_1 = 2; // build index
// This has to match the start of the sscanf pattern below. If the logged wording changes, Told
// stays at 0 and the test fails as if the level had not been won.
constexpr const char* TOLD = "next-level button at";

class AutoplayerTest : public EngineTest {
protected:
    void TearDown() override {
        // The verbose switch is not part of the engine a test makes, so it is put back for the
        // tests that follow.
        volley::Log::SetVerbose(false);
        EngineTest::TearDown();
    }
    int Told() const {
        int count = 0;
        for (const auto& line : log->Lines()) count += line.text.find(TOLD) != std::string::npos;
        return count;
    }
};

// What a test's finger relies on (--no-next-tap): the win screen waits, and the logged
// rectangle is where a press moves on to the next level.
TEST_F(AutoplayerTest, LeavingTheNextLevelButtonItWaitsOnTheWinScreenAndSaysWhereTheButtonIs) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    volley::Log::SetVerbose(true);
    engine->GetInput().SetScreenSize(540, 960);
    DuringNextFrame([&] { engine->LoadScene(LEVEL_1); });
    Autoplayer autoplayer;
    autoplayer.SetTapsNextLevel(false);
    for (int frame = 0; frame < 120 * 60 && Told() == 0; ++frame) {
        autoplayer.Drive(*engine);
        engine->Frame(FRAME);
    }
    ASSERT_EQ(Told(), 1) << "level 1 was not won within two minutes";
    // Another 600 frames with the autoplayer still driving, enough to catch a late tap or a second
    // log line.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        autoplayer.Drive(*engine);
        engine->Frame(FRAME);
    }
    ASSERT_EQ(engine->ActiveScene().BuildIndex(), LEVEL_1) << "the autoplayer moved on by itself";
    EXPECT_EQ(Told(), 1) << "told more than once";

    std::string line;
    for (const auto& entry : log->Lines())
        if (entry.text.find(TOLD) != std::string::npos) line = entry.text;
    float x = 0, y = 0, width = 0, height = 0;
    int screenWidth = 0, screenHeight = 0;
    // All six numbers must be read. sscanf stops at the first word that differs, so a reworded
    // line gives a smaller count.
    ASSERT_EQ(std::sscanf(line.c_str(), "next-level button at x %f y %f (from the bottom left) width %f height %f of %d x %d pixels",
                          &x, &y, &width, &height, &screenWidth, &screenHeight), 6) << line;
    const volley::Button* button = UIManager::instance.UnsafeGet()->nexLevelButton.UnsafeGet();
    ASSERT_NE(button, nullptr);
    const volley::Rect rect = button->GetComponent<volley::RectTransform>()->ScreenRect();
    // The button pulses about its centre, so only the centre holds still.
    EXPECT_NEAR(x + width / 2, rect.Center().x, 0.1f);
    EXPECT_NEAR(y + height / 2, rect.Center().y, 0.1f);
    EXPECT_GT(width, 0.0f);
    EXPECT_GT(height, 0.0f);
    EXPECT_EQ(screenWidth, 540);
    EXPECT_EQ(screenHeight, 960);

    // A finger where the line says: the next level.
    const volley::Vec2 centre{x + width / 2, y + height / 2};
    // The logged y counts from the bottom, as the pointer position does, so the centre needs no
    // flip.
    engine->GetInput().QueuePointerDown(centre);
    // The frame between press and release lets the button see the finger down before it goes up.
    engine->Frame(FRAME);
    engine->GetInput().QueuePointerUp(centre);
    // The autoplayer is no longer driven here, so only the press can change the level. The loop
    // allows 30 frames for the switch.
    for (int frame = 0; frame < 30 && engine->ActiveScene().BuildIndex() == LEVEL_1; ++frame) engine->Frame(FRAME);
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), LEVEL_1 + 1);
}

} // namespace
