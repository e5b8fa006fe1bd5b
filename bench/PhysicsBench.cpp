// The physics step of a battle: a clustered crowd of archers, enemies walking into the wall
// and arrows in flight, at the base counts (50 archers, 200 enemies, 300 arrows) and at 4x and
// 16x. Goal: the base scene under 2% of a 60 Hz frame (333 us per step), and 16x the bodies at
// most about 20x the time.

#include "engine/core/Engine.h"
#include "engine/data/BuildSettings.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Pcg32.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace volley;

constexpr float DT = Time::FIXED_DELTA_TIME;
constexpr float DEPTH = 40.0f; // enemies start between 12 and 40 units from the wall

struct Actor {
    SceneNode* node;
    Rigidbody* body;
};

// Everything lives in one engine's active scene; pointers stay valid for the benchmark's run.
class BattleScene {
public:
    explicit BattleScene(int scale) : engine(MakeConfig()), random(42) {
        // A wider front, not a deeper one: the crowds, arrows and the wall all sit in a band along
        // the wall, so only widening keeps the density of the base scene.
        halfWidth = 10.0f * static_cast<float>(scale);
        const int crowd = engine.Build().NameToLayer("Crowd");
        const int enemyLayer = engine.Build().NameToLayer("EnemyPawn");
        const int arrowLayer = engine.Build().NameToLayer("CrowdProjectile");

        for (float x = -halfWidth; x <= halfWidth; x += 2.0f) {
            SceneNode& stone = engine.CreateNode("wall");
            stone.SetPosition(Vec3{x, 1, 0});
            stone.AddComponent<SphereCollider>().SetRadius(1.0f);
        }
        for (int cluster = 0; cluster < scale; ++cluster) {
            // One crowd per 20 units of front.
            const float slot = -halfWidth + 20.0f * static_cast<float>(cluster);
            const Vec3 point{slot + Uniform(4.0f, 16.0f), 0, Uniform(6.0f, 10.0f)};
            crowdPoints.push_back(point);
            for (int i = 0; i < 50; ++i) {
                Actor archer = AddCapsule(point + Vec3{Uniform(-2, 2), 0, Uniform(-2, 2)}, 0.3f, crowd);
                archer.body->SetUseGravity(false);
                archer.body->SetConstraints(RigidbodyConstraints::FreezeRotation());
                archers.push_back({archer, cluster});
            }
        }
        for (int i = 0; i < 200 * scale; ++i) {
            Actor enemy = AddCapsule(Vec3{Uniform(-halfWidth, halfWidth), 0, Uniform(12.0f, DEPTH)}, 0.4f, enemyLayer);
            enemy.body->SetUseGravity(false);
            enemies.push_back(enemy);
        }
        for (int i = 0; i < 300 * scale; ++i) {
            SceneNode& node = engine.CreateNode("arrow");
            node.SetLayer(arrowLayer);
            auto& collider = node.AddComponent<SphereCollider>();
            collider.SetRadius(0.1f);
            collider.SetTrigger(true);
            Actor arrow{&node, &node.AddComponent<Rigidbody>()};
            Launch(arrow);
            // Spread the arrows over their flight.
            for (int k = static_cast<int>(random.NextU32() % 60u); k > 0; --k) node.SetPosition(Ballistic(arrow));
            arrows.push_back(arrow);
        }
    }

    int BodyCount() const { return static_cast<int>(archers.size() + enemies.size() + arrows.size()); }

    /// What the game's components do at a step, then the world's step and its trigger dispatch.
    void Step() {
        for (const Member& member : archers) {
            const Vec3 here = member.actor.node->Position();
            member.actor.body->MovePosition(Vec3::Lerp(here, crowdPoints[static_cast<size_t>(member.cluster)], 0.1f));
        }
        for (const Actor& enemy : enemies) {
            const Vec3 here = enemy.node->Position();
            if (here.z > 2.0f) enemy.body->MovePosition(here + Vec3{0, 0, -3.0f * DT});
        }
        for (Actor& arrow : arrows)
            if (arrow.node->Position().y < 0.0f) Launch(arrow);
        engine.Physics().Step(DT);
        engine.Physics().DispatchTriggerEnters();
    }

private:
    struct Member {
        Actor actor;
        int cluster;
    };

    static EngineConfig MakeConfig() {
        static TypeRegistry registry;
        EngineConfig config;
        config.assetsDir = VOLLEY_SOURCE_ASSETS; // the shipped layers and matrix
        config.registry = &registry;
        return config;
    }

    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random.NextU32() % 100000u) / 100000.0f; }

    Actor AddCapsule(Vec3 position, float radius, int layer) {
        SceneNode& node = engine.CreateNode("capsule");
        node.SetPosition(position);
        node.SetLayer(layer);
        auto& capsule = node.AddComponent<CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(1.8f);
        capsule.SetCenter(Vec3{0, 0.9f, 0});
        return Actor{&node, &node.AddComponent<Rigidbody>()};
    }

    void Launch(Actor& arrow) {
        const Vec3 from = crowdPoints[random.NextU32() % crowdPoints.size()] + Vec3{Uniform(-2, 2), 1.5f, Uniform(-2, 2)};
        arrow.node->SetPosition(from);
        // 45 degrees, 8 to 14 units ahead.
        const float speed = std::sqrt(9.81f * Uniform(8.0f, 14.0f));
        arrow.body->SetVelocity(Vec3{0, speed * 0.7071f, speed * 0.7071f});
    }

    // Where the arrow would be one step on, for spreading the initial arrows.
    static Vec3 Ballistic(Actor& arrow) {
        Vec3 v = arrow.body->Velocity();
        const Vec3 next = arrow.node->Position() + v * DT + Vec3{0, -9.81f, 0} * (0.5f * DT * DT);
        v.y -= 9.81f * DT;
        arrow.body->SetVelocity(v);
        return next;
    }

    Engine engine;
    Pcg32 random;
    float halfWidth = 10.0f;
    std::vector<Vec3> crowdPoints;
    std::vector<Member> archers;
    std::vector<Actor> enemies;
    std::vector<Actor> arrows;
};

void BM_BattleStep(benchmark::State& state) {
    BattleScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) scene.Step(); // settle the crowd; the first steps are not typical
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = scene.BodyCount();
    state.SetItemsProcessed(state.iterations() * scene.BodyCount());
    state.SetComplexityN(scene.BodyCount());
}
BENCHMARK(BM_BattleStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

} // namespace
