#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/enemies/HealthComponent.h"
#include "game/save/Resource.h"
#include "game/ui/LevelEndReport.h"
#include "game/ui/LevelFigures.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/UIManager.h"

#include "engine/data/AssetStore.h"
#include "engine/input/ScriptedInput.h"

#include <string>
#include <vector>

using testsupport::EngineTest;
using volley::SceneNode;

namespace {

constexpr int LEVEL_1 = 2; // build index

class LevelEndReportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->GetInput().SetScreenSize(540, 960);
        coins = &engine->Assets().Load<Resource>("Coins");
    }
    LevelEndReport& Report() {
        LevelEndReport* report = engine->FindFirst<LevelEndReport>();
        EXPECT_NE(report, nullptr) << "the level's interface has no end-screen report";
        return *report;
    }
    /// Frames until `node` shows, at most `seconds` of them.
    bool FramesUntilShown(const volley::Ref<SceneNode>& node, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (node && node->ActiveInHierarchy()) return true;
            Frames(1);
        }
        return node && node->ActiveInHierarchy();
    }

    Resource* coins = nullptr;
};

// Found as a new player: the loss of docs/drag-example.json showed one word and a button. It
// is played here as the headless run plays it, from the logo scene on.
TEST_F(LevelEndReportTest, TheDragExamplesLossSaysTheWallFellAndShowsTheSummaryLinesFigures) {
    // Level 2: the first level forgives the drag example.
    PreferenceManager::SetCurrentLevel(2);
    volley::ScriptedInput script = volley::ScriptedInput::Load(VOLLEY_SOURCE_ASSETS "/../docs/drag-example.json");
    engine->LoadScene(0);
    bool bLost = false;
    for (int frame = 0; frame < 90 * 60 && !bLost; ++frame) {
        script.Feed(engine->GetInput(), volley::Time::UnscaledTime() + FRAME);
        engine->Frame(FRAME);
        bLost = UIManager::instance && UIManager::instance->loseGameParent &&
                UIManager::instance->loseGameParent->ActiveInHierarchy();
    }
    ASSERT_TRUE(bLost) << "the drag example no longer loses level 2";
    const LevelFigures figures = LevelFigures::Measure();
    ASSERT_TRUE(figures.WallFell()) << "the wall stood: " << figures.wallLeft << "/" << figures.wallMax;
    LevelEndReport& report = Report();
    EXPECT_EQ(report.loseReason->Text(), "The wall fell");
    const std::string shown = report.loseFigures->Text();
    for (const std::string& line : {"Enemies killed: " + std::to_string(figures.enemiesKilled),
                                   "Archers left: " + std::to_string(figures.archersLeft), std::string("Wall left: 0%"),
                                   std::string("Coins earned: 0")})
        EXPECT_NE(shown.find(line), std::string::npos) << "no \"" << line << "\" in:\n" << shown;
    EXPECT_EQ(report.loseCoinTotal->Text(), LevelEndReport::CoinTotalText(coins->Amount()));
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(LevelEndReportTest, EachEndSaysItsReasonAndCountsTheLevelsCoinsUpOnRealTime) {
    enum class End { E_WallBroken, E_ArchersDead, E_Won };
    struct Case {
        End end;
        const char* reason;
    };
    const Case cases[] = {{End::E_WallBroken, "The wall fell"}, {End::E_ArchersDead, "Your archers fell"}, {End::E_Won, ""}};
    for (const Case& c : cases) {
        coins->SetAmount(40);
        engine->LoadScene(LEVEL_1);
        Frames(60);
        coins->Increase(7); // what the level's kills paid
        ASSERT_TRUE(UIManager::instance);
        UIManager& ui = *UIManager::instance;
        GameManager& game = *GameManager::instance;
        switch (c.end) {
        case End::E_WallBroken: game.CastleWall()->GetComponent<HealthComponent>()->ApplyDamage(1e6f); break;
        case End::E_ArchersDead: {
            std::vector<volley::Ref<HealthComponent>> archers;
            for (size_t i = 0; i < game.PlayerCrowd()->ChildCount(); ++i)
                archers.emplace_back(game.PlayerCrowd()->Child(i).GetComponent<HealthComponent>());
            ASSERT_FALSE(archers.empty());
            for (auto& archer : archers) archer->ApplyDamage(1e6f);
            break;
        }
        case End::E_Won: DuringNextFrame([] { EventManager::WinEvent(); }); break;
        }
        const bool bWon = c.end == End::E_Won;
        ASSERT_TRUE(FramesUntilShown(bWon ? ui.winGameParent : ui.loseGameParent, 5.0)) << c.reason;
        LevelEndReport& report = Report();
        volley::TextLabel& total = bWon ? *report.winCoinTotal : *report.loseCoinTotal;
        const std::string figures = (bWon ? report.winFigures : report.loseFigures)->Text();
        EXPECT_NE(figures.find("Coins earned: 7"), std::string::npos) << figures;
        if (!bWon) {
            EXPECT_EQ(report.loseReason->Text(), c.reason);
        }
        EXPECT_EQ(total.Text(), LevelEndReport::CoinTotalText(40)) << "the count starts from what the level began with";

        // The lose screen stops game time a second in; the count goes on regardless.
        Frames(75);
        if (!bWon) {
            EXPECT_FLOAT_EQ(volley::Time::TimeScale(), 0.0f);
        }
        EXPECT_NE(total.Text(), LevelEndReport::CoinTotalText(40)) << c.reason << ": the count stood still";
        Frames(60);
        EXPECT_EQ(total.Text(), LevelEndReport::CoinTotalText(47)) << c.reason;

        // The end buttons raise the end again on their way out: the report stands.
        EventManager::LoseEvent();
        EventManager::WinEvent();
        Frames(2);
        EXPECT_EQ((bWon ? report.winFigures : report.loseFigures)->Text(), figures) << c.reason;
        if (!bWon) {
            EXPECT_EQ(report.loseReason->Text(), c.reason);
        }
    }
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
