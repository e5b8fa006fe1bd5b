// The state hash tells apart any two frames that differ in what it covers, down to one bit of
// a float, and gives the same value for the same state built twice.

#include "support/EngineFixture.h"

#include "StateHash.h"

#include "game/enemies/HealthComponent.h"

#include "engine/math/Quat.h"
#include "engine/scene/SceneNode.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using testsupport::EngineTest;
using volley::SceneNode;

namespace {

class StateHashTest : public EngineTest {
protected:
    /// A small scene: a parent with a child carrying health, and a second root.
    void Build() {
        engine->NewScene("hashed");
        SceneNode& parent = engine->CreateNode("parent");
        parent.SetLocalPosition({1.0f, 2.0f, 3.0f});
        SceneNode& child = engine->CreateNode("child", &parent);
        child.SetLocalRotation(volley::Quat::Euler({0.0f, 30.0f, 0.0f}));
        child.AddComponent<HealthComponent>();
        engine->CreateNode("other");
    }
    SceneNode& Node(const std::string& path) { return *engine->ActiveScene().Find(path); }
};

TEST_F(StateHashTest, TheSameStateHashesAlikeAndEveryCoveredChangeShows) {
    MakeEngine();
    Build();
    const uint64_t first = StateHash::Of(*engine);
    Build();
    ASSERT_EQ(StateHash::Of(*engine), first) << "the same scene built again";

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"one bit of a position", [&] {
             const float x = Node("parent").LocalPosition().x;
             Node("parent").SetLocalPosition({std::nextafter(x, 2.0f), 2.0f, 3.0f});
         }},
        {"a child's world placement through its parent",
         [&] { Node("parent").SetLocalRotation(volley::Quat::Euler({0.0f, 0.0f, 1e-3f})); }},
        {"a scale", [&] { Node("other").SetLocalScale({1.0f, 1.0f, 2.0f}); }},
        {"an active flag", [&] { Node("other").SetActive(false); }},
        {"health", [&] { Node("parent/child").GetComponent<HealthComponent>()->ApplyDamage(1.0f); }},
        {"a name", [&] { Node("other").SetName("renamed"); }},
        {"a new node", [&] { engine->CreateNode("late"); }},
    };
    for (const auto& [what, change] : changes) {
        Build();
        change();
        EXPECT_NE(StateHash::Of(*engine), first) << what;
    }
}

} // namespace
