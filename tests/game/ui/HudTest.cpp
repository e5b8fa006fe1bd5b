#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/enemies/HealthComponent.h"
#include "game/ui/HealthBar.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/PauseButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/WallHealthUI.h"
#include "game/ui/WaveUI.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <vector>

using testsupport::EngineTest;
using volley::Color;
using volley::Image;
using volley::SceneNode;
using volley::TextLabel;

namespace {

// Halves move away from zero on both sides: 4.5 gives 5 and -2.5 gives -3. A small negative such
// as -0.4 rounds to zero and must lose its sign, while -0.5 already shows -1. NaN is shown as 0.
TEST(FormatWholeTest, RoundsHalvesAwayFromZeroAndNeverShowsMinusZero) {
    struct Case {
        double value;
        const char* text;
    };
    // 1e30 does not fit a 64-bit integer. The expected text is 2^62, so a huge value ends at a
    // fixed limit instead of overflowing in the conversion.
    const Case cases[] = {{4.6, "5"},    {4.5, "5"},   {4.4, "4"},   {85.0, "85"}, {33.3, "33"}, {99.5, "100"},
                          {0.4, "0"},    {-0.01, "0"}, {-0.4, "0"},  {-0.5, "-1"}, {0.0, "0"},   {NAN, "0"},
                          {-2.5, "-3"},  {1e30, "4611686018427387904"}};
    for (const Case& c : cases) EXPECT_EQ(FormatWhole(c.value), c.text) << c.value;
}

// The wall's HUD and the end screen share this: one rounding, and no figure from a zero maximum.
TEST(FormatPercentTest, RoundsLikeTheHudAndShowsZeroOfNothing) {
    struct Case {
        double part, whole;
        const char* text;
    };
    const Case cases[] = {{1, 200, "1"}, {150, 150, "100"}, {260, 300, "87"}, {0, 150, "0"},
                          {5, 0, "0"},   {0, 0, "0"},       {5, -1, "0"}};
    for (const Case& c : cases) EXPECT_EQ(FormatPercent(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

class HudTest : public EngineTest {
protected:
    /// A label on its own node under `parent`, active.
    TextLabel& Label(const char* name, SceneNode& parent) {
        SceneNode& node = engine->CreateNode(name, &parent);
        return node.AddComponent<TextLabel>();
    }
    Image& Fill(const char* name, SceneNode& parent) {
        SceneNode& node = engine->CreateNode(name, &parent);
        return node.AddComponent<Image>();
    }
};

TEST_F(HudTest, WaveUiFollowsTheWaveEventsOfALevel) {
    SceneNode& hud = engine->CreateNode("Hud");
    TextLabel& countdown = Label("Countdown", hud);
    TextLabel& count = Label("WaveCount", hud);
    TextLabel& info = Label("WaveInfo", hud);
    Image& progress = Fill("Progress", hud);
    // Both start values differ from what the first wave event should produce. "-/-" shows that
    // activation leaves the counter alone, and 0.7 lets the later check for 0 prove that the fill
    // was really reset.
    count.SetText("-/-");
    progress.SetFillAmount(0.7f);
    SceneNode& node = engine->CreateNode("WaveUI", &hud);
    node.SetActive(false);
    WaveUI& ui = node.AddComponent<WaveUI>();
    ui.countdownTxt = &countdown;
    ui.waveCountTxt = &count;
    ui.waveInfoTxt = &info;
    ui.waveProgressImg = &progress;
    node.SetActive(true);

    // Before the first wave event: the counter as the editor left it, countdown and banner hidden.
    EXPECT_EQ(count.Text(), "-/-");
    EXPECT_FALSE(countdown.Node().ActiveSelf());
    EXPECT_FALSE(info.Node().ActiveSelf());

    // The total comes first and the current wave second, the reverse of the order in the text.
    EventManager::WaveCountChanged({3, 1});
    EXPECT_EQ(count.Text(), "1/3");
    EXPECT_EQ(info.Text(), "Wave 1");
    EXPECT_TRUE(info.Node().ActiveSelf());
    EXPECT_FLOAT_EQ(progress.FillAmount(), 0.0f) << "a new wave empties the progress";

    EventManager::WaveCountdownStarted(4.6f);
    EXPECT_EQ(countdown.Text(), "5");
    EXPECT_TRUE(countdown.Node().ActiveSelf());
    EventManager::WaveCountdownStarted(-0.01f); // the last frame lands just below zero
    EXPECT_EQ(countdown.Text(), "0");

    EventManager::WaveStarted();
    EXPECT_FALSE(countdown.Node().ActiveSelf());
    EXPECT_FALSE(info.Node().ActiveSelf());
    EXPECT_EQ(count.Text(), "1/3") << "the counter stays";

    // 5 against 10 gives a half. The next event has 0 as its size, where a plain division would
    // have no usable result; the fill must then return to 0 and not stay at 0.5.
    EventManager::EnemyKilled({10, 5});
    EXPECT_FLOAT_EQ(progress.FillAmount(), 0.5f);
    EventManager::EnemyKilled({0, 1});
    EXPECT_FLOAT_EQ(progress.FillAmount(), 0.0f) << "a wave of size 0 must not fill with NaN";

    // A frame runs after Destroy so that the removal is complete before the next event. The labels
    // are children of `hud`, not of this node, so they outlive it and can still be read.
    engine->Destroy(node);
    Frames(1);
    EventManager::WaveCountChanged({3, 2});
    EXPECT_EQ(count.Text(), "1/3") << "a destroyed WaveUI no longer listens";
    EXPECT_FALSE(log->Contains(volley::LogChannel::LC_Error, ""));
}

TEST_F(HudTest, WallHealthShowsWholePercentFillAndGradientColour) {
    SceneNode& hud = engine->CreateNode("Hud");
    TextLabel& percent = Label("Percent", hud);
    Image& fill = Fill("Fill", hud);
    SceneNode& node = engine->CreateNode("WallHealthUI", &hud);
    node.SetActive(false);
    WallHealthUI& ui = node.AddComponent<WallHealthUI>();
    ui.healthPercentTxt = &percent;
    ui.fillImage = &fill;
    const Color broken{1, 0, 0, 1}, full{0, 1, 0, 1};
    ui.healthGradient = volley::Gradient({{0.0f, broken}, {1.0f, full}});
    node.SetActive(true);
    EXPECT_EQ(percent.Text(), "100");
    EXPECT_EQ(percent.GetColor(), full);

    struct Case {
        float maximum, current;
        const char* text;
        float fill;
    };
    // Exact halves round away from zero: 0.5 % shows 1, 1.5 % 2, 99.5 % 100.
    const Case cases[] = {{200, 1, "1", 0.005f},     {200, 3, "2", 0.015f},     {200, 199, "100", 0.995f},
                          {1000, 4, "0", 0.004f},    {100, 85, "85", 0.85f},    {300, 100, "33", 1.0f / 3.0f},
                          {0, 0, "0", 0.0f},         {0, 5, "0", 0.0f}};
    for (const Case& c : cases) {
        EventManager::WallHealthChangedEvent({c.maximum, c.current});
        EXPECT_EQ(percent.Text(), c.text) << c.current << "/" << c.maximum;
        EXPECT_NEAR(fill.FillAmount(), c.fill, 1e-6f) << c.current << "/" << c.maximum;
        EXPECT_EQ(percent.GetColor(), Color::Lerp(broken, full, c.fill)) << c.current << "/" << c.maximum;
        EXPECT_FALSE(std::isnan(percent.GetColor().r));
    }
}

TEST_F(HudTest, HealthBarFillsFromItsCharactersHealthAndKeepsItsWorldRotation) {
    SceneNode& character = engine->CreateNode("Enemy");
    character.SetActive(false);
    HealthComponent& health = character.AddComponent<HealthComponent>();
    character.SetActive(true);
    SceneNode& barNode = engine->CreateNode("HealthBar", &character);
    Image& fill = Fill("Fill", barNode);
    barNode.SetActive(false);
    HealthBar& bar = barNode.AddComponent<HealthBar>();
    bar.foregroundIMG = &fill;
    barNode.SetActive(true);
    const volley::Quat created = barNode.Rotation();

    health.ApplyDamage(25.0f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.75f);

    character.SetRotation(volley::Quat::Euler(0, 135, 20));
    Frames(1);
    const volley::Quat now = barNode.Rotation();
    EXPECT_NEAR(std::fabs(volley::Quat::Dot(now, created)), 1.0f, 1e-6f) << "the bar does not turn with its character";

    bar.HealthChangedHandler({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f) << "a zero maximum shows an empty bar, not NaN";
    EXPECT_TRUE(barNode.ActiveSelf());

    // Found by looking at a level: a dead enemy's empty bar flew up over the HUD with its body.
    health.ApplyDamage(1000.0f);
    EXPECT_FALSE(barNode.ActiveSelf()) << "the bar of a character with no health left hides";
}

} // namespace

namespace {

// Found by looking at a level: neutral archers spawn turned every way, so bars that kept that
// turn were seen edge-on, as lines. Every bar of a level in play must be seen face-on.
TEST_F(HudTest, EveryHealthBarOfALevelInPlayIsSeenFaceOn) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->GetInput().SetScreenSize(540, 960);
    engine->LoadScene(2);
    Frames(2);
    EventManager::GameStartEvent(); // the pre-game screen's press
    Frames(6 * 60); // neutral archers spawned, the first wave on its way
    int bars = 0;
    for (HealthBar* bar : engine->FindAll<HealthBar>()) {
        const volley::Rect screen = bar->foregroundIMG->GetComponent<volley::RectTransform>()->ScreenRect();
        if (screen.width <= 0.0f) continue; // off screen
        ++bars;
        EXPECT_GT(screen.width, 12.0f) << bar->Node().Path();
        EXPECT_GT(screen.width, screen.height * 3.0f) << bar->Node().Path() << ": wide and flat, not edge-on";
    }
    EXPECT_GT(bars, 5);
}

} // namespace

namespace {

// Found on a phone-shaped screen (444 x 960): the HUD's top row, laid out for 1080 x 1920, ran
// the level number into the coin counter and the counter off the right side.
TEST_F(HudTest, TheTopRowStaysOnANarrowOrWideScreen) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    for (const int width : {540, 444, 400, 960}) {
        engine->GetInput().SetScreenSize(width, 960);
        engine->LoadScene(2);
        Frames(2);
        const UIManager& ui = *UIManager::instance;
        const auto& canvas = *ui.gameCanvas->GetComponent<volley::Canvas>();
        EXPECT_GE(canvas.LocalRect().width, 1080.0f - 0.01f) << "the whole reference width shows at " << width;
        std::vector<const SceneNode*> row{&ui.restartButton->Node(), &ui.settingsButton->Node(),
                                          &engine->FindFirst<PauseButton>()->Node()};
        for (size_t i = 0; i < ui.totalCoinParentObject->ChildCount(); ++i) row.push_back(&ui.totalCoinParentObject->Child(i));
        for (const SceneNode* node : row) {
            const volley::Rect rect = node->GetComponent<volley::RectTransform>()->ScreenRect();
            EXPECT_GE(rect.x, -0.5f) << node->Path() << " at " << width;
            EXPECT_LE(rect.x + rect.width, static_cast<float>(width) + 0.5f) << node->Path() << " at " << width;
        }
    }
}

} // namespace
