// The course of a level as a person meets it: nothing of the fight runs under the pre-game
// screen, and a result, once raised, stands while the player stays on the end screen.

#include "support/EngineFixture.h"

#include "Autoplayer.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/ArcherSpawner.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/WaveManager.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WaveUI.h"

#include "engine/scene/Scene.h"

#include <string>

using testsupport::EngineTest;
using Result = GameManager::ELevelResult;

namespace {

constexpr int FIRST_LEVEL = 2; // build index of level 1
constexpr int FRAMES_PER_SECOND = 60;

class LevelResultTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->GetInput().SetScreenSize(540, 960);
        wins = EventManager::OnWin.Add([this] { ++winCount; });
        losses = EventManager::OnLose.Add([this] { ++loseCount; });
    }
    void TearDown() override {
        EventManager::OnWin.Remove(wins);
        EventManager::OnLose.Remove(losses);
        EngineTest::TearDown();
    }

    void LoadLevel(int buildIndex) {
        DuringNextFrame([this, buildIndex] { engine->LoadScene(buildIndex); });
        Frames(2);
    }
    /// As `volley --level N` starts: the logo, the loading scene, then the stored level.
    void StartAtLevel(int level, Autoplayer& driver) {
        PreferenceManager::SetCurrentLevel(level);
        DuringNextFrame([this] { engine->LoadScene(0); });
        while (engine->ActiveScene().BuildIndex() < FIRST_LEVEL) {
            driver.Drive(*engine);
            engine->Frame(FRAME);
        }
    }
    void Seconds(float seconds, Autoplayer* driver = nullptr) {
        for (int frame = 0; frame < static_cast<int>(seconds * FRAMES_PER_SECOND); ++frame) {
            if (driver) driver->Drive(*engine);
            engine->Frame(FRAME);
        }
    }
    void Tap(volley::Vec2 at = {270, 600}) {
        engine->GetInput().QueuePointerDown(at);
        engine->Frame(FRAME);
        engine->GetInput().QueuePointerUp(at);
        engine->Frame(FRAME);
    }
    static Result Outcome() { return GameManager::CurrentResult(); }
    WaveManager& Waves() { return *engine->FindFirst<WaveManager>(); }
    HealthComponent& Wall() { return *GameManager::instance->CastleWall()->GetComponent<HealthComponent>(); }
    int LivingEnemies() {
        int count = 0;
        for (EnemyCharacter* enemy : engine->FindAll<EnemyCharacter>())
            count += enemy->GetComponent<HealthComponent>()->IsAlive();
        return count;
    }
    bool BannerOrCountdownShows() {
        const WaveUI* hud = engine->FindFirst<WaveUI>();
        return hud && (hud->countdownTxt->Node().ActiveInHierarchy() || hud->waveInfoTxt->Node().ActiveInHierarchy());
    }
    static bool Shown(const Ref<SceneNode>& node) { return node && node->ActiveInHierarchy(); }

    int winCount = 0;
    int loseCount = 0;
    volley::SignalToken wins, losses;
};

// Found in the balance run: a thrower that got to the wall stood there out of every arrow's
// reach, throwing at the crowd, and its wave, so its level, never ended. At the wall it strikes
// the wall; one still where the arrows fall throws at the crowd as before.
TEST_F(LevelResultTest, AThrowerAtTheWallStrikesItSoItsLevelStillEnds) {
    LoadLevel(FIRST_LEVEL + 1);
    Tap();
    const volley::Template& thrower = engine->Assets().LoadTemplate("RangedEnemy");
    const float wallZ = GameManager::instance->CastleWall()->Position().z;
    const volley::Quat facing = volley::Quat::Euler(0.0f, 180.0f, 0.0f);
    engine->Instantiate(thrower, {-6.0f, 0.0f, wallZ + 3.0f}, facing);
    Seconds(6); // before the first wave can walk to the wall
    EXPECT_LT(Wall().CurrentHealth(), Wall().MaxHealth());
    EXPECT_TRUE(log->Contains("ENEMY ATTACK:: WALL"));
    EXPECT_FALSE(log->Contains("ENEMY ATTACK:: DISTANCE"));

    LoadLevel(FIRST_LEVEL + 1);
    Tap();
    log->Clear();
    engine->Instantiate(thrower, {0.0f, 0.0f, 4.0f}, facing); // the crowd in its range
    Seconds(6);
    EXPECT_FLOAT_EQ(Wall().CurrentHealth(), Wall().MaxHealth());
    EXPECT_TRUE(log->Contains("ENEMY ATTACK:: DISTANCE")) << "where the arrows fall it throws at the crowd";
    EXPECT_FALSE(log->Contains("ENEMY ATTACK:: WALL"));
}

TEST_F(LevelResultTest, NothingOfTheFightStartsBeforeTheFirstPressOnThePreGameScreen) {
    LoadLevel(FIRST_LEVEL);
    Seconds(60);
    EXPECT_EQ(Waves().CurrentWave(), 0);
    EXPECT_FALSE(BannerOrCountdownShows()) << "no countdown runs under the pre-game screen";
    EXPECT_TRUE(engine->FindAll<EnemyCharacter>().empty());
    EXPECT_EQ(ArcherSpawner::Instance()->NeutralArcherCount(), 0) << "the first member joined; no neutral spawned";
    EXPECT_EQ(Outcome(), Result::ELR_None);
    EXPECT_EQ(Wall().CurrentHealth(), Wall().MaxHealth());

    Tap();
    EXPECT_TRUE(BannerOrCountdownShows()) << "the first countdown starts at the press";
    Seconds(8);
    EXPECT_EQ(Waves().CurrentWave(), 1);
    EXPECT_FALSE(engine->FindAll<EnemyCharacter>().empty());
    EXPECT_GT(ArcherSpawner::Instance()->NeutralArcherCount(), 0);
}

// Won by the autoplayer (level 3 by its early win, with waves still to come), then left alone
// on the win screen for 90 s: the enemies left stand, no later wave, banner or loss comes, and
// even a wall broken by hand does not turn the win into a loss.
class EveryLevelTest : public LevelResultTest, public testing::WithParamInterface<int> {};

TEST_P(EveryLevelTest, AWinStandsForNinetySecondsOnTheWinScreen) {
    {
        const int level = GetParam() - 1;
        Autoplayer autoplayer;
        autoplayer.SetTapsNextLevel(false);
        StartAtLevel(level + 1, autoplayer);
        for (int second = 0; second < 200 && Outcome() == Result::ELR_None; ++second) Seconds(1, &autoplayer);
        ASSERT_EQ(Outcome(), Result::ELR_Won) << "the autoplayer did not win";
        Seconds(0.5f, &autoplayer); // arrows still in the air land
        const int wave = Waves().CurrentWave();
        const int enemies = LivingEnemies();
        const float wall = Wall().CurrentHealth();

        Seconds(90, &autoplayer);
        EXPECT_EQ(Outcome(), Result::ELR_Won);
        EXPECT_EQ(loseCount, 0);
        EXPECT_TRUE(Shown(UIManager::instance->winGameParent));
        EXPECT_FALSE(Shown(UIManager::instance->loseGameParent));
        EXPECT_FALSE(BannerOrCountdownShows());
        EXPECT_EQ(Waves().CurrentWave(), wave) << "no later wave starts";
        EXPECT_EQ(LivingEnemies(), enemies) << "the enemies left neither die nor come";
        EXPECT_EQ(Wall().CurrentHealth(), wall) << "the enemies left stop attacking";

        Wall().ApplyDamage(Wall().MaxHealth());
        Frames(2);
        EXPECT_EQ(Outcome(), Result::ELR_Won);
        EXPECT_EQ(loseCount, 0);
        EXPECT_FALSE(Shown(UIManager::instance->loseGameParent));
        EXPECT_EQ(engine->ActiveScene().BuildIndex(), FIRST_LEVEL + level) << "nothing moved on by itself";
    }
}

// Lost (the wall broken), then left on the paused lose screen for 90 s: no win comes, even
// one raised by hand.
TEST_P(EveryLevelTest, ALossStandsForNinetySecondsOnTheLoseScreen) {
    {
        const int level = GetParam() - 1;
        LoadLevel(FIRST_LEVEL + level);
        Tap();
        Seconds(12);
        Wall().ApplyDamage(Wall().MaxHealth());
        Frames(1);
        ASSERT_EQ(Outcome(), Result::ELR_Lost);
        Seconds(90);
        EventManager::WinEvent();
        Frames(1);
        EXPECT_EQ(Outcome(), Result::ELR_Lost);
        EXPECT_FALSE(GameManager::instance->didWin);
        EXPECT_EQ(winCount, 0);
        EXPECT_TRUE(Shown(UIManager::instance->loseGameParent));
        EXPECT_FALSE(Shown(UIManager::instance->winGameParent));
        EXPECT_FALSE(BannerOrCountdownShows());
        EXPECT_EQ(engine->ActiveScene().BuildIndex(), FIRST_LEVEL + level);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

} // namespace
