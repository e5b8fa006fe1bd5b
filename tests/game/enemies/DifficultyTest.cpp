#include "support/EngineFixture.h"

#include "game/enemies/Difficulty.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/SceneSystem.h"

#include "engine/data/DataError.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

using testsupport::EngineTest;

namespace {

TEST(DifficultyTest, LevelsCountRoundsOverTheLevelScenesOfTheBuild) {
    struct Case {
        int level, sceneCount;
        bool oneScene;
        int round;
    };
    const Case cases[] = {
        {1, 12, false, 0},  {10, 12, false, 0}, {11, 12, false, 1}, {20, 12, false, 1},
        {21, 12, false, 2}, {0, 12, false, 0},  {-5, 12, false, 0}, {INT_MAX, 12, false, 214748364},
        {4, 5, false, 1},   {3, 3, false, 2},   {7, 2, false, 0},   {7, 0, false, 0},
        {5, 12, true, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRound(c.level, c.sceneCount, c.oneScene), c.round)
            << "level " << c.level << " of " << c.sceneCount << " scenes";
}

TEST(DifficultyTest, RoundsPastTheTableGrowByTheStepUpToTheCeilings) {
    DifficultyTable table;
    table.SetRounds({{1, 1, 1, 1}, {2, 1.5f, 1.25f, 1.5f}}, {0.5f, 0.25f, 0.5f, 0.25f});
    struct Case {
        int round;
        DifficultyRound expected;
    };
    const Case cases[] = {
        {-1, {1, 1, 1, 1}},
        {0, {1, 1, 1, 1}},
        {1, {2, 1.5f, 1.25f, 1.5f}},
        {2, {2.5f, 1.75f, 1.75f, 1.75f}},
        {5, {4, 2.5f, 3.25f, 2.5f}},
        {7, {5, 3, DifficultyTable::MAX_SPEED, 3}},
        {INT_MAX, {DifficultyTable::MAX_HEALTH, DifficultyTable::MAX_COUNT, DifficultyTable::MAX_SPEED,
                   DifficultyTable::MAX_POWER}},
    };
    for (const Case& c : cases) {
        const DifficultyRound got = table.ForRound(c.round);
        EXPECT_FLOAT_EQ(got.enemyHealth, c.expected.enemyHealth) << "round " << c.round;
        EXPECT_FLOAT_EQ(got.enemyCount, c.expected.enemyCount) << "round " << c.round;
        EXPECT_FLOAT_EQ(got.enemySpeed, c.expected.enemySpeed) << "round " << c.round;
        EXPECT_FLOAT_EQ(got.enemyPower, c.expected.enemyPower) << "round " << c.round;
    }
}

TEST(DifficultyTest, WavesGrowToTheNearestWholeEnemyWithinBounds) {
    struct Case {
        int32_t authored;
        float factor;
        int32_t size;
    };
    const Case cases[] = {{5, 1.0f, 5},    {5, 1.25f, 6},  {3, 1.25f, 4},       {4, 0.1f, 1},
                          {0, 3.0f, 0},    {-2, 3.0f, -2}, {10, 20.0f, 200},    {10, 1e9f, 200},
                          {INT_MAX, 20.0f, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaledWaveSize(c.authored, c.factor), c.size) << c.authored << " x " << c.factor;
}

class DifficultyTableFileTest : public EngineTest {};

TEST_F(DifficultyTableFileTest, ABadTableIsRefusedNamingItsFileAndField) {
    struct Case {
        const char* body;
        const char* field;
    };
    const Case cases[] = {
        {R"("rounds": [])", "rounds"},
        {R"("rounds": [{"enemyHealth": 0}])", "rounds[0].enemyHealth"},
        {R"("rounds": [{"enemyHealth": 1}, {"enemyCount": 21}])", "rounds[1].enemyCount"},
        {R"("rounds": [{"enemySpeed": -1}])", "rounds[0].enemySpeed"},
        {R"("rounds": [{}], "perRoundAfter": {"enemyHealth": -0.5})", "perRoundAfter.enemyHealth"},
        {R"("rounds": [{}], "perRoundAfter": {"enemySpeed": 11})", "perRoundAfter.enemySpeed"},
        {R"("rounds": [{"enemyPower": 21}])", "rounds[0].enemyPower"},
    };
    temp.Write("build.json", R"({"scenes": []})");
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Table" + std::to_string(n++);
        temp.Write("data/" + name + ".json", std::string(R"({"type": "DifficultyTable", )") + c.body + "}");
        MakeEngine(temp.Path());
        try {
            engine->Assets().Load<DifficultyTable>(name);
            ADD_FAILURE() << c.body << " was accepted";
        } catch (const volley::DataError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(name + ".json"), std::string::npos) << text;
            EXPECT_NE(text.find(c.field), std::string::npos) << text;
        }
    }
    temp.Write("data/Good.json", R"({"type": "DifficultyTable", "rounds": [{}, {"enemyHealth": 2}]})");
    MakeEngine(temp.Path());
    EXPECT_FLOAT_EQ(engine->Assets().Load<DifficultyTable>("Good").ForRound(3).enemyHealth, 2.0f)
        << "no step: the last round holds";
}

class DifficultyInPlayTest : public EngineTest {
protected:
    void TearDown() override {
        PreferenceManager::SetCurrentLevel(1);
        EngineTest::TearDown();
    }

    /// A one-scene game at stored level `level` (round level - 1), with `waves` waves of
    /// `size` enemies that carry health, under a manager reading `table` (may be null).
    WaveManager& MakeLevel(int level, DifficultyTable* table, int waves, int32_t size) {
        PreferenceManager::SetCurrentLevel(level);
        SceneNode& system = engine->CreateNode("SceneSystem");
        system.AddComponent<SceneSystem>().singleSceneGame = true;
        auto body = std::make_unique<SceneNode>("Enemy");
        body->AddComponent<HealthComponent>();
        enemy = std::make_unique<Template>("Enemy", std::move(body));
        SceneNode& gates = engine->CreateNode("Gates");
        engine->CreateNode("Gate", &gates).SetPosition({0, 0, 30});
        SceneNode& root = engine->CreateNode("WaveManager");
        root.SetActive(false);
        auto& manager = root.AddComponent<WaveManager>();
        manager.SetNextWaveWaitDuration(0.0f);
        manager.SetSpawnPointsParent(&gates);
        manager.SetDifficulty(table);
        for (int i = 0; i < waves; ++i) {
            auto& spawner = engine->CreateNode("Wave" + std::to_string(i + 1), &root).AddComponent<WaveSpawner>();
            spawner.SetSpawnAmount(size);
            spawner.SetSpawnDelayMinMax({0.0f, 0.0f});
            spawner.SetSpawnDataArray({SpawnData{enemy.get(), 1.0f}});
        }
        root.SetActive(true);
        return manager;
    }

    std::unique_ptr<Template> enemy;
};

TEST_F(DifficultyInPlayTest, ALaterRoundSizesEveryWaveAndItsEnemiesTakeLessOfEachHit) {
    DifficultyTable table;
    table.SetRounds({{1, 1, 1, 1}, {2, 1.5f, 1.2f, 1.5f}}, {0, 0, 0, 0});
    WaveManager& manager = MakeLevel(2, &table, 2, 4);
    EXPECT_EQ(manager.RoundIndex(), 1);
    for (const Ref<WaveSpawner>& spawner : manager.WaveSpawners()) EXPECT_EQ(spawner->SpawnAmount(), 6);
    Frames(4);
    const SceneNode* holder = engine->ActiveScene().Find("Wave1_Enemies");
    ASSERT_NE(holder, nullptr);
    ASSERT_GT(holder->ChildCount(), 0u);
    HealthComponent& health = *holder->Child(0).GetComponent<HealthComponent>();
    EXPECT_FLOAT_EQ(health.DamageTakenScale(), 0.5f);
    health.ApplyDamage(100);
    EXPECT_TRUE(health.IsAlive()) << "a 100-point enemy of round 2 takes two such hits";
    EXPECT_TRUE(log->Contains("round 2: enemies take 2.00x the hits, come 1.50x as many, walk 1.20x as fast, strike 1.50x as hard"));
}

TEST_F(DifficultyInPlayTest, TheFirstRoundAndALevelWithoutATablePlayAsAuthored) {
    DifficultyTable table;
    table.SetRounds({{1, 1, 1, 1}, {2, 1.5f, 1.2f, 1.5f}}, {0, 0, 0, 0});
    for (auto [level, withTable] : {std::pair{1, true}, std::pair{5, false}}) {
        engine->NewScene("level " + std::to_string(level));
        WaveManager& manager = MakeLevel(level, withTable ? &table : nullptr, 1, 4);
        EXPECT_EQ(manager.WaveSpawners()[0]->SpawnAmount(), 4) << level;
        EXPECT_FLOAT_EQ(manager.Round().enemyHealth, 1.0f) << level;
    }
    EXPECT_FALSE(log->Contains("round 2")) << "nothing to say of a round that changes nothing";
}

} // namespace
