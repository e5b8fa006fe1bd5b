/*
 * Drives the wave manager and its spawners through engine frames and checks when enemies appear,
 * how kills end a wave and when the level is won. The fixture subscribes to three static
 * EventManager signals and turns them into short strings in `events`, so the order of counts,
 * kills and wins can be compared in one list. A typical test builds a level, runs frames until
 * enemies exist, reports deaths by hand through Kill, then reads the log and the spawner's
 * counters. Enemies are found through the name of their wave's holder node, so the helpers depend
 * on that naming.
 */
#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/VeskUtility.h"
#include "game/enemies/SpawnedBy.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"

#include "engine/data/AssetStore.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testsupport::EngineTest;
using Mode = WaveManager::EWaveEndNotificationType;

namespace {

// A binary fraction, so scaled time lands exactly on whole seconds.
constexpr float STEP = 0.25f;

struct Wave {
    int spawnAmount = 3;
    // Equal ends give a fixed pause, here one second or four frames of STEP. Tests that check
    // exact times rely on this.
    Vec2 delay{1.0f, 1.0f};
    std::vector<SpawnData> entries; // empty: one entry of the default template
};

class WaveSpawnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        goblin = MakeTemplate("Goblin");
        orc = MakeTemplate("Orc");
        troll = MakeTemplate("Troll");
        // The pair holds the total first and the current value second, and the text swaps them:
        // with two waves, (2, 1) is logged as "count 1/2".
        tokens.push_back(EventManager::OnWaveCountChanged.Add([this](Pair<int, int> p) {
            events.push_back("count " + std::to_string(p.second) + "/" + std::to_string(p.first));
        }));
        tokens.push_back(EventManager::OnEnemyKilled.Add([this](Pair<int, int> p) {
            events.push_back("killed " + std::to_string(p.second) + "/" + std::to_string(p.first));
        }));
        tokens.push_back(EventManager::OnWin.Add([this] { events.push_back("win"); }));
    }

    void TearDown() override {
        // The signals are static and the handlers capture `this`, so they must be removed before
        // the fixture is destroyed. The indexes follow the order in which SetUp pushed the tokens.
        EventManager::OnWaveCountChanged.Remove(tokens[0]);
        EventManager::OnEnemyKilled.Remove(tokens[1]);
        EventManager::OnWin.Remove(tokens[2]);
        EngineTest::TearDown();
    }

    // The prototype is a bare node with a name and no SpawnedBy, so the component later found on
    // the enemies has to be attached when they are spawned.
    static std::unique_ptr<Template> MakeTemplate(const std::string& name) {
        return std::make_unique<Template>(name, std::make_unique<SceneNode>(name));
    }

    /// A manager over three gates whose countdowns take no time, with one spawner per wave
    /// ("Wave1", "Wave2", ...). The first wave starts spawning in the next frame.
    WaveManager& MakeLevel(Mode mode, const std::vector<Wave>& waves) {
        SceneNode& gates = engine->CreateNode("Gates");
        for (int i = 0; i < 3; ++i)
            engine->CreateNode("Gate" + std::to_string(i), &gates).SetPosition({10.0f * static_cast<float>(i), 0, 40});
        SceneNode& root = engine->CreateNode("WaveManager");
        // The root stays inactive until the manager and all spawners are configured, so none of
        // them starts with default settings or before its siblings exist.
        root.SetActive(false);
        auto& manager = root.AddComponent<WaveManager>();
        manager.SetWaveEndNotificationType(mode);
        manager.SetNextWaveWaitDuration(-1.0f);
        manager.SetSpawnPointsParent(&gates);
        for (size_t i = 0; i < waves.size(); ++i) {
            auto& spawner = engine->CreateNode("Wave" + std::to_string(i + 1), &root).AddComponent<WaveSpawner>();
            spawner.SetSpawnAmount(waves[i].spawnAmount);
            spawner.SetSpawnDelayMinMax(waves[i].delay);
            // An empty list is replaced by one goblin entry of weight 1, so a spawner with no
            // entries at all cannot be built through this helper.
            spawner.SetSpawnDataArray(waves[i].entries.empty() ? std::vector<SpawnData>{{goblin.get(), 1.0f}}
                                                               : waves[i].entries);
        }
        root.SetActive(true);
        return manager;
    }

    // The index starts at 0 here, while Enemies and RunUntilCreated take the number in the node
    // name: Spawner(manager, 0) belongs to Enemies(1).
    WaveSpawner& Spawner(const WaveManager& manager, size_t wave) const { return *manager.WaveSpawners()[wave]; }

    /// The enemies still under a wave's holder, in creation order.
    std::vector<SceneNode*> Enemies(int wave) const {
        // The result is a copy of the child list, so a caller may Kill enemies while looping over
        // it even though each kill takes a child from the holder. Without a holder the result is
        // empty.
        std::vector<SceneNode*> found;
        const SceneNode* holder = engine->ActiveScene().Find("Wave" + std::to_string(wave) + "_Enemies");
        for (size_t i = 0; holder && i < holder->ChildCount(); ++i) found.push_back(&holder->Child(i));
        return found;
    }

    /// What an enemy does at the end of its death clip: it has already left the holder, and
    /// reports to the spawner named on it.
    void Kill(SceneNode& enemy) {
        // The enemy must leave the holder before EnemyDead is called, because that call can end
        // the wave or win the level, and from here on Enemies no longer counts it.
        enemy.SetParent(nullptr);
        enemy.SetName("Dead");
        enemy.GetComponent<SpawnedBy>()->waveSpawner->EnemyDead();
    }

    /// Runs frames until wave `wave` has created `count` enemies in all (dead ones included).
    void RunUntilCreated(int wave, size_t count, int killedSoFar = 0) {
        // The cap of 400 frames is 100 seconds of game time and keeps a stalled spawner from
        // hanging the test. The check below also fails if the last frame created more enemies than
        // asked for.
        for (int frame = 0; frame < 400 && Enemies(wave).size() + static_cast<size_t>(killedSoFar) < count; ++frame)
            engine->Frame(STEP);
        ASSERT_EQ(Enemies(wave).size() + static_cast<size_t>(killedSoFar), count);
    }

    std::unique_ptr<Template> goblin, orc, troll;
    std::vector<volley::SignalToken> tokens;
    std::vector<std::string> events;
};

TEST_F(WaveSpawnerTest, SpawnsAtTheGatesFacingTheWallOneExactPauseApartAndCountsAfterEachPause) {
    WaveManager& manager = MakeLevel(Mode::EWENT_AllEnemiesDead, {Wave{3, {1.0f, 1.0f}, {}}, Wave{}});
    std::vector<Vec3> gates;
    // The shuffled order is copied before the first frame, while it is still untouched by
    // spawning. Enemy i is later expected at the i-th gate of this copy.
    for (const Ref<SceneNode>& gate : manager.ShuffledSpawnPointsQ()) gates.push_back(gate->Position());
    WaveSpawner& spawner = Spawner(manager, 0);

    std::vector<float> createdAt;
    std::vector<int> countWhenCreated;
    for (int frame = 0; frame < 20; ++frame) {
        engine->Frame(STEP);
        // Records time and count once for each new enemy, in the frame that created it. With a
        // pause of four frames the times come out as 0.25, 1.25 and 2.25.
        while (createdAt.size() < Enemies(1).size()) {
            createdAt.push_back(Time::GameTime());
            countWhenCreated.push_back(spawner.CurrentSpawnCount());
        }
    }
    ASSERT_THAT(createdAt, ElementsAre(STEP, STEP + 1.0f, STEP + 2.0f));
    EXPECT_THAT(countWhenCreated, ElementsAre(0, 1, 2)) << "one below the enemies created while a pause runs";
    EXPECT_EQ(spawner.CurrentSpawnCount(), 3);

    const SceneNode* holder = engine->ActiveScene().Find("Wave1_Enemies");
    ASSERT_NE(holder, nullptr);
    // The holder is a root node, not a child of the spawner, so switching the spawner off at the
    // end of its wave leaves the living enemies alone.
    EXPECT_EQ(holder->Parent(), nullptr);
    const std::vector<SceneNode*> enemies = Enemies(1);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->Name(), "Goblin");
        EXPECT_EQ(enemies[i]->Position(), gates[i]) << "enemy " << i;
        EXPECT_EQ(enemies[i]->Forward(), (Vec3{0, 0, -1})) << "enemy " << i;
        const SpawnedBy* by = enemies[i]->GetComponent<SpawnedBy>();
        ASSERT_NE(by, nullptr);
        EXPECT_EQ(by->waveSpawner.UnsafeGet(), &spawner);
    }
    EXPECT_TRUE(events.size() == 1 && events[0] == "count 1/2") << "no death, no end of the wave";
}

TEST_F(WaveSpawnerTest, TheChoiceDrawsOnceForEveryEnemyOnlyWhenThereIsMoreThanOneEntry) {
    struct Case {
        const char* name;
        std::vector<SpawnData> entries;
        int drawsPerEnemy; // the pause, and the choice where there is one
    };
    const Case cases[] = {
        {"one entry: only the pauses", {{orc.get(), 1.0f}}, 1},
        {"two entries, one of weight 0: the draw still happens", {{orc.get(), 1.0f}, {troll.get(), 0.0f}}, 2},
    };
    for (const Case& c : cases) {
        MakeEngine();
        MakeLevel(Mode::EWENT_AllEnemiesDead, {Wave{4, {0.5f, 1.5f}, c.entries}});
        RunUntilCreated(1, 4);
        for (SceneNode* enemy : Enemies(1)) EXPECT_EQ(enemy->Name(), "Orc") << c.name;
        // A second generator with the same seed is advanced by the expected number of draws, 4 for
        // one entry and 8 for two. The next values agree only if the engine's generator stands at
        // the same position, so any extra or missing draw shows up here.
        volley::Random fresh(engine->Config().seed);
        for (int i = 0; i < 4 * c.drawsPerEnemy; ++i) fresh.Value();
        EXPECT_EQ(engine->GetRandom().Value(), fresh.Value()) << c.name;
    }
}

TEST_F(WaveSpawnerTest, TemplatesAreChosenByWeightAndAZeroWeightNever) {
    const int count = 400;
    // The weights add up to 4, so goblins should make up a quarter: about 100 of 400, with 80 to
    // 120 accepted. The zero weight sits between the other two, where the running totals 1, 1, 4
    // leave it no share.
    MakeLevel(Mode::EWENT_AllEnemiesDead,
              {Wave{count, {0.0f, 0.0f}, {{goblin.get(), 1.0f}, {troll.get(), 0.0f}, {orc.get(), 3.0f}}}});
    RunUntilCreated(1, count);
    int goblins = 0, trolls = 0;
    for (SceneNode* enemy : Enemies(1)) {
        goblins += enemy->Name() == "Goblin";
        trolls += enemy->Name() == "Troll";
    }
    EXPECT_EQ(trolls, 0);
    EXPECT_NEAR(static_cast<double>(goblins) / count, 0.25, 0.05);
}

TEST_F(WaveSpawnerTest, AllButOneDeadWhileSpawningEndsTheWaveEarlyAndOnlyOnce) {
    WaveManager& manager = MakeLevel(Mode::EWENT_AllEnemiesDead, {Wave{5, {1.0f, 1.0f}, {}}, Wave{2, {1.0f, 1.0f}, {}}});
    // The third enemy exists but its pause is still running, so the count is 2. The first kill
    // compares 1 with 2 and changes nothing; the second makes them equal and ends the wave with an
    // enemy alive.
    RunUntilCreated(1, 3);
    WaveSpawner& spawner = Spawner(manager, 0);
    ASSERT_EQ(spawner.CurrentSpawnCount(), 2);
    std::vector<SceneNode*> enemies = Enemies(1);
    Kill(*enemies[0]);
    EXPECT_FALSE(spawner.WaveEndSignalled());
    Kill(*enemies[1]);
    EXPECT_THAT(events, ElementsAre("count 1/2", "killed 1/5", "killed 2/5", "count 2/2"));
    EXPECT_FALSE(spawner.Node().ActiveSelf());

    // Ten seconds would be enough for the two missing enemies if the spawner were still running.
    Frames(40, STEP);
    EXPECT_EQ(Enemies(1).size(), 1u) << "the rest of the wave is never created; the third fights on";
    EXPECT_EQ(spawner.CurrentSpawnCount(), 2);
    events.clear();
    Kill(*enemies[2]);
    EXPECT_THAT(events, ElementsAre("killed 3/5")) << "a late kill keeps its own wave's numbers and ends nothing";
}

TEST_F(WaveSpawnerTest, AfterSpawningTheDeathThatCatchesUpEndsTheWave) {
    MakeLevel(Mode::EWENT_AllEnemiesDead, {Wave{3, {1.0f, 1.0f}, {}}});
    RunUntilCreated(1, 3);
    Frames(8, STEP); // the last pause ends: all three counted
    std::vector<SceneNode*> enemies = Enemies(1);
    for (SceneNode* enemy : enemies) Kill(*enemy);
    EXPECT_THAT(events, ElementsAre("count 1/1", "killed 1/3", "killed 2/3", "killed 3/3", "win"));
}

// Each enemy dies before it is counted, so the kills stand at 1, 2, 3 while the count is 0, 1, 2,
// and no death finds them equal. The end has to come from the spawner when its last pause is over,
// at 0.25 + 3 = 3.25 seconds. An equal pair after an earlier pause, such as 1 and 1 at 1.25, must
// not end the wave.
TEST_F(WaveSpawnerTest, AWaveWhoseEnemiesAllDieWithinTheirOwnPausesStillEndsWhenSpawningIsDone) {
    struct Case {
        const char* name;
        int spawnAmount;
        float endsAt; // game time of the win; -1: never won
    };
    const Case cases[] = {
        {"each death finds the kills one above the count", 3, STEP + 3.0f},
        {"an empty wave never ends, as before", 0, -1.0f},
    };
    for (const Case& c : cases) {
        MakeEngine();
        // The subscriptions are static and outlive the replaced engine, so the log still holds the
        // previous case's win and has to be emptied.
        events.clear();
        WaveManager& manager = MakeLevel(Mode::EWENT_AllEnemiesDead, {Wave{c.spawnAmount, {1.0f, 1.0f}, {}}});
        float wonAt = -1.0f;
        for (int frame = 0; frame < 30; ++frame) {
            engine->Frame(STEP);
            for (SceneNode* enemy : Enemies(1)) Kill(*enemy); // before its pause is over
            if (wonAt < 0.0f && !events.empty() && events.back() == "win") wonAt = Time::GameTime();
        }
        const long wins = c.endsAt < 0.0f ? 0 : 1;
        EXPECT_EQ(wonAt, c.endsAt) << c.name;
        EXPECT_EQ(std::count(events.begin(), events.end(), "win"), wins) << c.name;

        WaveSpawner& spawner = Spawner(manager, 0);
        spawner.Node().SetActive(true); // a spawner switched on again must not end its wave twice
        Frames(2, STEP);
        EXPECT_EQ(std::count(events.begin(), events.end(), "win"), wins) << c.name;
    }
}

TEST_F(WaveSpawnerTest, InTheSpawnedModeWavesEndWhenSpawnedAndTheKillsDecideTheWin) {
    WaveManager& manager =
        MakeLevel(Mode::EWENT_AllEnemiesSpawned, {Wave{5, {1.0f, 1.0f}, {}}, Wave{5, {1.0f, 1.0f}, {}}});
    RunUntilCreated(1, 5);
    // The fifth enemy appears at 4.25 and its pause ends at 5.25. Three frames reach 5.0, just
    // short of it, and the fourth ends the wave.
    Frames(3, STEP);
    EXPECT_EQ(events, (std::vector<std::string>{"count 1/2"}));
    engine->Frame(STEP); // the last pause ends
    EXPECT_THAT(events, ElementsAre("count 1/2", "count 2/2")) << "the wave ends with all five alive";
    // Only the first wave is in the total at this point; the five enemies of the second are not
    // added while it is still spawning. That is why the fifth kill below reaches the total and
    // wins.
    EXPECT_EQ(manager.TotalEnemiesInAllWaves(), 5);

    RunUntilCreated(2, 2);
    const std::vector<SceneNode*> firstWave = Enemies(1);
    for (size_t i = 0; i < 4; ++i) Kill(*firstWave[i]);
    EXPECT_EQ(events.size(), 2u) << "no OnEnemyKilled in this mode";
    WaveSpawner& spawner = Spawner(manager, 0);
    EXPECT_EQ(spawner.CurrentKilledEnemyInWave(), 0);
    Kill(*firstWave[4]);
    EXPECT_THAT(events, ElementsAre("count 1/2", "count 2/2", "win")) << "before the second wave is done spawning";
    EXPECT_EQ(manager.TotalNumEnemiesKilledInAllWaves(), 5);
}

TEST_F(WaveSpawnerTest, ABrokenTemplateListIsReportedAndSpawnsNothing) {
    struct Case {
        const char* name;
        std::vector<SpawnData> entries;
        const char* message;
    };
    const Case cases[] = {
        {"no entries", {}, "has no spawnDataArray entries"},
        {"an entry without a template", {{nullptr, 1.0f}}, "never assigned"},
    };
    for (const Case& c : cases) {
        MakeEngine();
        log->Clear();
        // The level is built by hand because MakeLevel would fill in a default entry for the empty
        // list.
        SceneNode& gates = engine->CreateNode("Gates");
        engine->CreateNode("Gate", &gates);
        SceneNode& root = engine->CreateNode("WaveManager");
        root.SetActive(false);
        auto& manager = root.AddComponent<WaveManager>();
        manager.SetNextWaveWaitDuration(-1.0f);
        manager.SetSpawnPointsParent(&gates);
        engine->CreateNode("Wave1", &root).AddComponent<WaveSpawner>().SetSpawnDataArray(c.entries);
        root.SetActive(true);
        Frames(8, STEP);
        EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, c.message)) << c.name;
        EXPECT_TRUE(Enemies(1).empty()) << c.name;
    }
}

TEST_F(WaveSpawnerTest, ALevelFileWiresManagerSpawnersAndTemplatesByName) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": ["scenes/level.json"]})");
    assets.Write("templates/goblin.json", R"({"name": "Goblin"})");
    // The spawner refers to the template as "goblin", like the file's stem, while the enemies take
    // the name "Goblin" from inside it. The manager finds its gates by node name.
    assets.Write("scenes/level.json", R"({"nodes": [
        {"name": "Gates", "children": [{"name": "North", "position": [4, 0, 50]}]},
        {"name": "Waves", "components": [{"type": "WaveManager", "waveEndNotificationType": "AllEnemiesSpawned",
                                          "nextWaveWaitDuration": -1, "spawnPointsParent": "Gates"}],
         "children": [{"name": "Wave1", "components": [{"type": "WaveSpawner", "spawnAmount": 2,
                       "spawnDelayMinMax": [0.5, 0.5],
                       "spawnDataArray": [{"objectPrefab": "goblin", "weight": 2}]}]}]}]})");
    MakeEngine(assets.Path());
    engine->LoadScene(0);
    ASSERT_EQ(log->Count(volley::LogChannel::LC_Error), 0) << log->Lines().front().text;
    // Two seconds cover both spawns and the last half-second pause. The wave must be over by then,
    // since its two enemies are expected in the manager's total.
    Frames(8, STEP);

    const WaveManager* manager = WaveManager::Instance().UnsafeGet();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->WaveEndNotificationType(), Mode::EWENT_AllEnemiesSpawned);
    EXPECT_EQ(manager->TotalEnemiesInAllWaves(), 2);
    EXPECT_FLOAT_EQ(manager->WaveSpawners()[0]->WeightTotal(), 2.0f);
    const std::vector<SceneNode*> enemies = Enemies(1);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[1]->Name(), "Goblin");
    // With a single gate the second enemy has to use the same one again.
    EXPECT_EQ(enemies[1]->Position(), (Vec3{4, 0, 50}));
}

} // namespace
