/*
 * Raises game events through EventManager's static functions and checks that subscribed handlers
 * receive them in order with their values intact. A second test checks how a StoreManager places
 * its node once a frame has run. The events are static, so handlers must be removed before the
 * object they point to goes away.
 */
#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/StoreManager.h"

#include <gmock/gmock.h>

using testsupport::EngineTest;

namespace {

class EventManagerTest : public EngineTest {};

TEST_F(EventManagerTest, EveryEventCarriesItsPayloadUnchanged) {
    struct Probe {
        // One shared list for all handlers, so the final comparison checks the order of the calls
        // as well as their values.
        std::vector<std::string> seen;
        void Stop(bool stopped) { seen.push_back(stopped ? "stopped" : "moving"); }
        // The casts to int keep the text short: 100.0f becomes "100" rather than "100.000000".
        void Wall(Pair<float, float> t) { seen.push_back("wall " + std::to_string(int(t.first)) + "/" + std::to_string(int(t.second))); }
        void Count(Pair<int, int> t) { seen.push_back("wave " + std::to_string(t.second) + " of " + std::to_string(t.first)); }
        void Countdown(float left) { seen.push_back("countdown " + std::to_string(int(left))); }
    } probe;
    EventManager::OnPlayerStopMoving.Add(&probe, &Probe::Stop);
    EventManager::OnWallHealthChanged.Add(&probe, &Probe::Wall);
    EventManager::OnWaveCountChanged.Add(&probe, &Probe::Count);
    EventManager::OnWaveCountdownStarted.Add(&probe, &Probe::Countdown);
    EventManager::PlayerStopMoving(true);
    EventManager::WallHealthChangedEvent({100.0f, 40.0f});
    // The first value is the total and the second the current wave, hence "wave 1 of 3".
    EventManager::WaveCountChanged({3, 1});
    EventManager::WaveCountdownStarted(5.0f);
    EventManager::EnemyKilled({4, 1}); // nobody listens: nothing happens
    EXPECT_THAT(probe.seen, testing::ElementsAre("stopped", "wall 100/40", "wave 1 of 3", "countdown 5"));
    // probe is a local object; a handler left behind would point to it after the test has
    // returned.
    EventManager::OnPlayerStopMoving.Remove(&probe, &Probe::Stop);
    EventManager::OnWallHealthChanged.Remove(&probe, &Probe::Wall);
    EventManager::OnWaveCountChanged.Remove(&probe, &Probe::Count);
    EventManager::OnWaveCountdownStarted.Remove(&probe, &Probe::Countdown);
    EXPECT_EQ(EventManager::HandlerCount(), 0u);
}

TEST_F(EventManagerTest, ResetTransformPutsTheNodeAtTheOriginWithIdentityRotation) {
    volley::SceneNode& parent = engine->CreateNode("parent");
    // The moved and turned parent tells the two spaces apart: the store must end at the world
    // origin, while its rotation is reset relative to the parent.
    parent.SetPosition({5, 0, 0});
    parent.SetRotation(volley::Quat::Euler({0, 45, 0}));
    volley::SceneNode& store = engine->CreateNode("store", &parent);
    store.SetLocalPosition({1, 2, 3});
    store.SetLocalRotation(volley::Quat::Euler({10, 20, 30}));
    store.AddComponent<StoreManager>();
    engine->Frame(FRAME);
    EXPECT_EQ(store.Position(), volley::Vec3::Zero());
    EXPECT_EQ(store.LocalRotation(), volley::Quat::Identity());
}

} // namespace
