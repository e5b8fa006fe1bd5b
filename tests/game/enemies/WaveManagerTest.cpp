#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/VeskUtility.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"

#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testsupport::EngineTest;
using Mode = WaveManager::EWaveEndNotificationType;

namespace {

// A binary fraction, so countdown arithmetic is exact.
constexpr float STEP = 0.25f;

class WaveManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        enemy = std::make_unique<Template>("Enemy", std::make_unique<SceneNode>("Enemy"));
        // The pair holds the total first and the current wave second, so it is turned round here:
        // (3, 1) is recorded as "count 1/3".
        tokens.push_back(EventManager::OnWaveCountChanged.Add([this](Pair<int, int> p) {
            events.push_back("count " + std::to_string(p.second) + "/" + std::to_string(p.first));
        }));
        tokens.push_back(EventManager::OnWaveCountdownStarted.Add([this](float t) {
            countdown.push_back(t);
            // Remembers how far the main list had got, which lets a test place each countdown
            // value between the other events although it is stored apart from them.
            eventsBeforeCountdown.push_back(events.size());
        }));
        tokens.push_back(EventManager::OnWaveStarted.Add([this] { events.push_back("started"); }));
        tokens.push_back(EventManager::OnWin.Add([this] { events.push_back("win"); }));
    }

    void TearDown() override {
        // The indexes follow the order of the subscriptions in SetUp; a new one must be added in
        // step in both places. The handlers capture the fixture, so they are removed before it
        // goes away.
        EventManager::OnWaveCountChanged.Remove(tokens[0]);
        EventManager::OnWaveCountdownStarted.Remove(tokens[1]);
        EventManager::OnWaveStarted.Remove(tokens[2]);
        EventManager::OnWin.Remove(tokens[3]);
        EngineTest::TearDown();
    }

    /// A spawner that stays busy for the whole test: one enemy, then a pause of 100 seconds.
    WaveSpawner& AddSpawner(SceneNode& parent, const std::string& name) {
        auto& spawner = engine->CreateNode(name, &parent).AddComponent<WaveSpawner>();
        spawner.SetSpawnAmount(1);
        // The longest loop here runs 40 frames of 0.25, or 10 seconds, so the 100-second pause
        // cannot run out and end a wave by itself.
        spawner.SetSpawnDelayMinMax({100.0f, 100.0f});
        spawner.SetSpawnDataArray({SpawnData{enemy.get(), 1.0f}});
        return spawner;
    }

    /// A gate parent at a far-off spot (it must never be handed out) with one gate per position.
    SceneNode& AddGates(const std::vector<Vec3>& positions) {
        SceneNode& gates = engine->CreateNode("Gates");
        gates.SetPosition({-1000, 0, -1000});
        for (size_t i = 0; i < positions.size(); ++i)
            engine->CreateNode("Gate" + std::to_string(i), &gates).SetPosition(positions[i]);
        return gates;
    }

    /// A level as a scene file has it: the manager's node with `waves` spawner children, created
    /// in one go.
    WaveManager& MakeLevel(int waves, Mode mode, float countdownSeconds = -1.0f) {
        SceneNode& gates = AddGates({{0, 0, 30}});
        SceneNode& root = engine->CreateNode("WaveManager");
        // The manager reads its settings, gates and spawner children on activation, so the root
        // stays off until all of them are in place.
        root.SetActive(false);
        auto& manager = root.AddComponent<WaveManager>();
        manager.SetWaveEndNotificationType(mode);
        // The default of -1 skips the countdown, so the first wave starts within the first frame.
        manager.SetNextWaveWaitDuration(countdownSeconds);
        manager.SetSpawnPointsParent(&gates);
        for (int i = 0; i < waves; ++i) AddSpawner(root, "Wave" + std::to_string(i + 1));
        root.SetActive(true);
        return manager;
    }

    // Reads each spawner node's own switch, in the manager's wave order.
    std::vector<bool> SpawnersActive(const WaveManager& manager) const {
        std::vector<bool> active;
        for (const Ref<WaveSpawner>& spawner : manager.WaveSpawners()) active.push_back(spawner->Node().ActiveSelf());
        return active;
    }

    std::unique_ptr<Template> enemy;
    std::vector<volley::SignalToken> tokens;
    std::vector<std::string> events;
    std::vector<float> countdown;
    std::vector<size_t> eventsBeforeCountdown; // how many other events came before each value
};

TEST_F(WaveManagerTest, TheCountdownFallsOncePerPassToJustBelowZeroThenTheWaveStarts) {
    struct Case {
        const char* name;
        float seconds;
        size_t values; // raises of OnWaveCountdownStarted
    };
    // A value is raised as long as the time left is not below zero before the step. Five seconds
    // takes 20 steps of 0.25 to reach 0 and one more to reach -0.25, which makes 21. Zero passes
    // the check once, and -1 never does.
    const Case cases[] = {
        {"five seconds", 5.0f, 21},
        {"zero still raises one value", 0.0f, 1},
        {"a countdown that starts below zero raises none", -1.0f, 0},
    };
    for (const Case& c : cases) {
        // The scene is new for each case, but the bus subscriptions carry over, so the recorded
        // lists have to be emptied by hand.
        engine->NewScene(c.name);
        events.clear();
        countdown.clear();
        eventsBeforeCountdown.clear();
        WaveManager& manager = MakeLevel(1, Mode::EWENT_AllEnemiesDead, c.seconds);
        // Stops as soon as both the count and the start are recorded; the limit of 40 frames keeps
        // a wave that never starts from hanging the test.
        for (int frame = 0; frame < 40 && events.size() < 2; ++frame) {
            engine->Frame(STEP);
            // Until the start event has been raised, the spawner must still be off.
            if (events.size() < 2) {
                EXPECT_FALSE(manager.WaveSpawners()[0]->Node().ActiveSelf()) << c.name;
            }
        }
        EXPECT_THAT(events, ElementsAre("count 1/1", "started")) << c.name;
        EXPECT_TRUE(manager.WaveSpawners()[0]->Node().ActiveSelf()) << c.name;
        EXPECT_EQ(manager.CurrentWave(), 1) << c.name;
        ASSERT_EQ(countdown.size(), c.values) << c.name;
        for (size_t before : eventsBeforeCountdown) EXPECT_EQ(before, 1u) << c.name << ": after the count, before the start";
        // The step is subtracted before the value is raised, so five seconds shows 4.75 first and
        // -0.25 last. Exact comparison works because these values are all multiples of 0.25.
        for (size_t i = 0; i < countdown.size(); ++i)
            EXPECT_EQ(countdown[i], c.seconds - STEP * static_cast<float>(i + 1)) << c.name << " value " << i;
        // The case that starts below zero leaves the list empty, and back() must not be called on
        // an empty vector.
        if (!countdown.empty()) {
            EXPECT_LT(countdown.back(), 0.0f) << c.name;
            EXPECT_GE(countdown.back(), -STEP) << c.name << ": below zero by one frame at most";
        }
    }
}

TEST_F(WaveManagerTest, WavesRunInOrderAndOnlyTheDefaultModeWinsAfterTheLast) {
    struct Case {
        Mode mode;
        const char* last; // what the call after the last wave raises
    };
    // In the spawned mode, running out of waves raises nothing; there a win comes from the kill
    // count, which a later test covers.
    const Case cases[] = {{Mode::EWENT_AllEnemiesDead, "win"}, {Mode::EWENT_AllEnemiesSpawned, nullptr}};
    for (const Case& c : cases) {
        engine->NewScene("level");
        events.clear();
        WaveManager& manager = MakeLevel(3, c.mode);
        engine->Frame(STEP);
        EXPECT_THAT(SpawnersActive(manager), ElementsAre(true, false, false));
        manager.NextWave(); // what the first spawner does when its wave ends
        engine->Frame(STEP);
        EXPECT_THAT(SpawnersActive(manager), ElementsAre(false, true, false));
        manager.NextWave();
        engine->Frame(STEP);
        EXPECT_THAT(SpawnersActive(manager), ElementsAre(false, false, true));
        // A call past the last wave switches that spawner off but raises no further count or
        // start, and the current wave stays at 3.
        manager.NextWave();
        engine->Frame(STEP);
        EXPECT_THAT(SpawnersActive(manager), ElementsAre(false, false, false));

        std::vector<std::string> expected = {"count 1/3", "started", "count 2/3", "started", "count 3/3", "started"};
        if (c.last) expected.push_back(c.last);
        EXPECT_EQ(events, expected);
        EXPECT_EQ(manager.CurrentWave(), 3);
    }
}

TEST_F(WaveManagerTest, CollectsEverySpawnerBelowItDepthFirstAndSwitchesThemOffBeforeTheyStart) {
    SceneNode& gates = AddGates({{0, 0, 30}});
    SceneNode& root = engine->CreateNode("WaveManager");
    root.SetActive(false);
    auto& manager = root.AddComponent<WaveManager>();
    // A real countdown leaves a stretch of time in which no spawner may run.
    manager.SetNextWaveWaitDuration(5.0f);
    manager.SetSpawnPointsParent(&gates);
    WaveSpawner& first = AddSpawner(root, "First");
    SceneNode& group = engine->CreateNode("Group", &root);
    WaveSpawner& stored = AddSpawner(group, "StoredInactive");
    // Switched off on its own node, unlike its siblings, which are inactive only through the root.
    // The manager must still list it, in its place in the tree.
    stored.Node().SetActive(false);
    WaveSpawner& nested = AddSpawner(group, "Nested");
    WaveSpawner& last = AddSpawner(root, "Last");
    root.SetActive(true);

    ASSERT_EQ(manager.WaveSpawners().size(), 4u);
    EXPECT_EQ(manager.WaveSpawners()[0].UnsafeGet(), &first);
    EXPECT_EQ(manager.WaveSpawners()[1].UnsafeGet(), &stored) << "inactive ones count as waves too";
    EXPECT_EQ(manager.WaveSpawners()[2].UnsafeGet(), &nested);
    EXPECT_EQ(manager.WaveSpawners()[3].UnsafeGet(), &last);
    EXPECT_THAT(SpawnersActive(manager), ElementsAre(false, false, false, false));
    // Four frames make one second, well inside the five-second countdown. A spawner that had run
    // would have left a holder node named after it, as the missing-gates test shows.
    Frames(4, STEP);
    for (const char* holder : {"First_Enemies", "StoredInactive_Enemies", "Nested_Enemies", "Last_Enemies"})
        EXPECT_EQ(engine->ActiveScene().Find(holder), nullptr) << holder << ": no spawner ran before its countdown";
}

TEST_F(WaveManagerTest, GatesAreTheActiveNodesBelowTheParentInAFixedShuffledCycle) {
    const Vec3 a{1, 0, 30}, b{2, 0, 30}, b1{3, 0, 30}, c{4, 0, 30}, c1{5, 0, 30}, d{6, 0, 30};
    std::vector<Vec3> expected = {a, b, b1, d}; // pre-order; C and what lies below it are off
    // The expected order comes from the same shuffle with the same seed, so this test follows the
    // shuffle's algorithm and breaks only if the manager's gate order or seed changes.
    VeskUtility::ShuffleArray(expected, 1);

    // The second run in a new scene must give the same order, so nothing of the first run's cycle
    // or random state may carry over.
    for (int run = 0; run < 2; ++run) {
        engine->NewScene("level");
        SceneNode& gates = AddGates({a, b, c, d});
        engine->CreateNode("B1", gates.FindChild("Gate1")).SetPosition(b1);
        SceneNode& gateC = *gates.FindChild("Gate2");
        engine->CreateNode("C1", &gateC).SetPosition(c1);
        // Turning this gate off also rules out C1 below it, although C1's own switch stays on.
        gateC.SetActive(false);

        SceneNode& root = engine->CreateNode("WaveManager");
        root.SetActive(false);
        auto& manager = root.AddComponent<WaveManager>();
        manager.SetSpawnPointsParent(&gates);
        AddSpawner(root, "Wave1");
        root.SetActive(true);
        gateC.SetActive(true); // too late: the gates were taken when the manager was created

        std::vector<Vec3> handedOut;
        // Eight draws from four gates go round twice: the second round repeats the first without a
        // new shuffle.
        for (int i = 0; i < 8; ++i) handedOut.push_back(manager.GetRandomSpawnPoint());
        EXPECT_THAT(handedOut, ElementsAre(expected[0], expected[1], expected[2], expected[3], expected[0], expected[1],
                                           expected[2], expected[3]))
            << "run " << run;
    }
}

TEST_F(WaveManagerTest, InTheSpawnedModeEveryKillAtOrAboveTheSpawnedTotalWins) {
    WaveManager& manager = MakeLevel(2, Mode::EWENT_AllEnemiesSpawned);
    engine->Frame(STEP);
    events.clear();
    // A kill while the first wave is still spawning: no wave has ended, so nothing is won yet
    // (a level of this mode was once won by its first kill).
    manager.IncreaseKillCount();
    EXPECT_TRUE(events.empty());
    manager.SetTotalEnemiesInAllWaves(5); // the first wave has spawned its five
    for (int kill = 2; kill <= 4; ++kill) manager.IncreaseKillCount();
    EXPECT_TRUE(events.empty());
    manager.IncreaseKillCount();
    EXPECT_THAT(events, ElementsAre("win")) << "all enemies spawned so far are dead, though a wave is left";
    manager.IncreaseKillCount();
    EXPECT_THAT(events, ElementsAre("win", "win")) << "and again at every further kill";

    manager.SetTotalEnemiesInAllWaves(10);
    manager.IncreaseKillCount();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(manager.TotalNumEnemiesKilledInAllWaves(), 7);
}

TEST_F(WaveManagerTest, AMissingSetupFailsWithAMessageInsteadOfReadingPastTheEnd) {
    // No gates: the first spawn fails, and the spawner's routine ends there.
    SceneNode& emptyGates = AddGates({});
    SceneNode& root = engine->CreateNode("WaveManager");
    root.SetActive(false);
    auto& manager = root.AddComponent<WaveManager>();
    manager.SetNextWaveWaitDuration(-1.0f);
    manager.SetSpawnPointsParent(&emptyGates);
    AddSpawner(root, "Wave1");
    root.SetActive(true);
    Frames(2, STEP);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "has no gates")) << "the spawner's routine reported it";
    // The holder exists but is empty: the routine got as far as creating it and failed before an
    // enemy was placed.
    const SceneNode* holder = engine->ActiveScene().Find("Wave1_Enemies");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->ChildCount(), 0u);
    // Called directly, the missing gate reaches the caller as an exception; inside the spawner's
    // routine the same failure ended up in the error log.
    EXPECT_THROW(manager.GetRandomSpawnPoint(), std::logic_error);

    // No spawners: nothing to start, and no win either.
    engine->NewScene("no waves");
    // The first half did start its wave, so its events must not count against the check for an
    // empty list below.
    events.clear();
    SceneNode& gates = AddGates({{0, 0, 30}});
    SceneNode& lonely = engine->CreateNode("WaveManager");
    lonely.SetActive(false);
    lonely.AddComponent<WaveManager>().SetSpawnPointsParent(&gates);
    lonely.SetActive(true);
    Frames(2, STEP);
    // The text differs from the gate error, so the message logged in the first half cannot satisfy
    // this check.
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "has no wave spawner 0"));
    EXPECT_TRUE(events.empty());
}

} // namespace
