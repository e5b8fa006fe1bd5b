#include "support/EngineFixture.h"
#include "support/IgnoringFieldVisitor.h"

#include "game/core/EventManager.h"
#include "game/enemies/CastleWall.h"
#include "game/enemies/HealthComponent.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testsupport::EngineTest;

namespace {

class HealthComponentTest : public EngineTest {
protected:
    struct Listener {
        std::vector<std::string> seen;
        HealthComponent* health = nullptr;
        void Changed(Pair<float, float> t) {
            seen.push_back("changed " + std::to_string(int(t.first)) + "/" + std::to_string(int(t.second)) +
                           (health->IsAlive() ? " alive" : " dead"));
        }
        void Dead() { seen.push_back(std::string("dead") + (health->IsAlive() ? " alive" : "")); }
    };

    HealthComponent& MakeHealth(float maximum) {
        volley::SceneNode& node = engine->CreateNode("target");
        // Built while inactive, so the maximum is in place before the component goes live on the
        // node.
        node.SetActive(false);
        HealthComponent& health = node.AddComponent<HealthComponent>();
        // The maximum is set through the component's field description. The using line keeps the
        // inherited Visit overloads visible, which the override would otherwise hide.
        struct SetMax : testsupport::IgnoringFieldVisitor {
            using IgnoringFieldVisitor::Visit;
            float value;
            void Visit(const char* name, float& field) override {
                if (std::string(name) == "maxHealth") field = value;
            }
        } setMax;
        setMax.value = maximum;
        health.Describe(setMax);
        node.SetActive(true);
        listener.health = &health;
        health.OnHealthChanged.Add(&listener, &Listener::Changed);
        health.OnDead.Add(&listener, &Listener::Dead);
        return health;
    }

    Listener listener;
};

TEST_F(HealthComponentTest, ChangedComesBeforeDeadAndDeathHappensOnce) {
    HealthComponent& health = MakeHealth(100);
    health.ApplyDamage(0);
    health.ApplyDamage(-5);
    EXPECT_TRUE(listener.seen.empty()) << "zero and negative hits change nothing";
    health.ApplyDamage(30);
    // 500 against the remaining 70 stops at 0, not -430. The change is reported while the
    // component still counts as alive; it is already dead when the death signal comes. The later
    // hit of 10 reports nothing.
    health.ApplyDamage(500);
    health.ApplyDamage(10);
    EXPECT_THAT(listener.seen, ElementsAre("changed 100/70 alive", "changed 100/0 alive", "dead"));
    EXPECT_EQ(health.CurrentHealth(), 0.0f);
    EXPECT_FALSE(health.IsAlive());
}

TEST_F(HealthComponentTest, ZeroMaximumDiesAtTheFirstPositiveHit) {
    HealthComponent& health = MakeHealth(0);
    // Having zero health is not death in itself; it takes a positive hit, which still reports a
    // 0/0 change first.
    EXPECT_TRUE(health.IsAlive());
    health.ApplyDamage(1);
    EXPECT_THAT(listener.seen, ElementsAre("changed 0/0 alive", "dead"));
}

// A tougher enemy or an upgraded wall keeps the authored maximum and takes less of each hit;
// a scale that is no positive number leaves the last good one.
TEST_F(HealthComponentTest, ScaledHitsKeepTheMaximumAndIgnoreBadScales) {
    HealthComponent& health = MakeHealth(100);
    health.SetDamageTakenScale(0.5f);
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) health.SetDamageTakenScale(bad);
    EXPECT_EQ(health.DamageTakenScale(), 0.5f);
    health.ApplyDamage(40);
    health.ApplyDamage(120);
    EXPECT_THAT(listener.seen, ElementsAre("changed 100/80 alive", "changed 100/20 alive"));
    EXPECT_EQ(health.MaxHealth(), 100.0f);
}

TEST_F(HealthComponentTest, TheWallTurnsHitsIntoBusEventsAndItsDeathIntoOneLoss) {
    std::vector<std::string> seen;
    volley::SignalToken changed = EventManager::OnWallHealthChanged.Add([&](Pair<float, float> t) {
        seen.push_back("wall " + std::to_string(int(t.first)) + "/" + std::to_string(int(t.second)));
    });
    volley::SignalToken lost = EventManager::OnLose.Add([&] { seen.push_back("lose"); });
    HealthComponent& health = MakeHealth(100);
    health.Node().AddComponent<CastleWall>();
    health.ApplyDamage(15);
    health.ApplyDamage(85);
    health.ApplyDamage(5);
    EXPECT_THAT(seen, ElementsAre("wall 100/85", "wall 100/0", "lose"));
    // The bus outlives this test, and both handlers hold a reference to the local vector, so they
    // must go before it does.
    EventManager::OnWallHealthChanged.Remove(changed);
    EventManager::OnLose.Remove(lost);
}

} // namespace
