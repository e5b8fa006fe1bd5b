/*
 * Activates a generator with different amounts, radii and parents, and checks the children it
 * makes: their number, height, rotation and distance from the centre of the disc.
 */
#include "support/EngineFixture.h"

#include "game/crowd/CrowGenerator.h"

#include <memory>

using testsupport::EngineTest;

namespace {

class CrowGeneratorTest : public EngineTest {};

TEST_F(CrowGeneratorTest, MembersScatterInsideTheRadiusAtTheGeneratorsHeight) {
    Template member("Member", std::make_unique<SceneNode>("Member"));
    struct Case {
        const char* name;
        int amount;
        float radius;
        Vec3 parentPosition;
        Vec3 localPosition;
    };
    const Case cases[] = {
        {"none asked for", 0, 1.0f, {}, {}},
        {"a root generator", 40, 2.5f, {}, {3, 1.5f, -2}},
        // The disc is centred on the local position read as a world position.
        {"under a moved parent", 12, 1.0f, {100, 0, 0}, {3, 1.5f, -2}},
    };
    for (const Case& c : cases) {
        engine->NewScene(c.name);
        SceneNode& parent = engine->CreateNode("Parent");
        parent.SetPosition(c.parentPosition);
        SceneNode& node = engine->CreateNode("CrowGenerator", &parent);
        // The node stays inactive while it is set up, so the generator does not start before its
        // prefab, amount and radius are in place.
        node.SetActive(false);
        node.SetLocalPosition(c.localPosition);
        auto& generator = node.AddComponent<CrowGenerator>();
        generator.SetCrowdMemberPrefab(&member);
        generator.SetSpawnAmount(c.amount);
        generator.SetSpawnRadius(c.radius);
        node.SetActive(true);

        // No frame has run since activation, so the members must be made during SetActive itself.
        ASSERT_EQ(node.ChildCount(), static_cast<size_t>(c.amount)) << c.name;
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            const SceneNode& made = node.Child(i);
            const Vec3 p = made.Position();
            EXPECT_FLOAT_EQ(p.y, c.localPosition.y) << c.name;
            // Under the parent at x = 100 the node stands at world x = 103, yet the members are
            // expected around x = 3.
            const float dx = p.x - c.localPosition.x;
            const float dz = p.z - c.localPosition.z;
            // Comparing squares avoids a root, and the factor leaves room for rounding at the rim.
            EXPECT_LE(dx * dx + dz * dz, c.radius * c.radius * 1.0001f) << c.name << " member " << i;
            EXPECT_EQ(made.Rotation(), Quat::Identity()) << c.name;
        }
    }
}

} // namespace
