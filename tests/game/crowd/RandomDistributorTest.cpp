/*
 * Checks the component that places the sampler's flat points around its own node. The tests
 * compare its list with what PoissonDiscSampler returns for the same numbers, so they pin the
 * conversion to 3D and the moment of sampling rather than the point pattern itself.
 * MakeDistributor supplies a configured component; the last test builds the same one from a level
 * file instead.
 */
#include "support/EngineFixture.h"

#include "game/crowd/PoissonDiscSampler.h"
#include "game/crowd/RandomDistributor.h"

#include <vector>

using testsupport::EngineTest;

namespace {

class RandomDistributorTest : public EngineTest {
protected:
    /// A distributor over a 60 x 100 field at radius 2, created at `position`.
    RandomDistributor& MakeDistributor(Vec3 position) {
        SceneNode& node = engine->CreateNode("Spawner");
        // The node sleeps while it is configured, so that the region, radii and seed are in place
        // when activation samples the points. The tests read the list with no frame in between.
        node.SetActive(false);
        node.SetPosition(position);
        auto& distributor = node.AddComponent<RandomDistributor>();
        distributor.SetSampleRegion({60, 100});
        distributor.SetRadius(2.0f);
        distributor.SetAcceptanceRadius(35.0f);
        distributor.SetSeed(5);
        node.SetActive(true);
        return distributor;
    }
};

TEST_F(RandomDistributorTest, OffsetsCentreTheFieldOnTheOwnerAtHalfItsHeight) {
    // The expected set uses the same region, radii and seed as MakeDistributor, and 30 tries for
    // each point, which the component must therefore have as its default.
    const std::vector<Vec2> flat = PoissonDiscSampler::GeneratePoints(2.0f, {60, 100}, 30, 5, 35.0f);
    ASSERT_FALSE(flat.empty());
    struct Case {
        float ownerHeight;
        float offsetHeight;
    };
    // Half the height keeps its sign: an owner at -3 gives offsets at -1.5.
    const Case cases[] = {{0.0f, 0.0f}, {4.0f, 2.0f}, {-3.0f, -1.5f}};
    for (Case c : cases) {
        RandomDistributor& distributor = MakeDistributor({7, c.ownerHeight, -20});
        const std::vector<Vec3>& offsets = distributor.PoissonPoints3D();
        ASSERT_EQ(offsets.size(), flat.size()) << "height " << c.ownerHeight;
        for (size_t i = 0; i < flat.size(); ++i) {
            // The 2D y axis becomes world z; the owner's x and z do not enter the offsets.
            EXPECT_EQ(offsets[i], (Vec3{flat[i].x - 30, c.offsetHeight, flat[i].y - 50})) << "point " << i;
        }
    }
}

TEST_F(RandomDistributorTest, RegeneratingReplacesThePointsInsteadOfAddingToThem) {
    RandomDistributor& distributor = MakeDistributor({0, 0, 0});
    // This one is a copy and the next a pointer to the live list. The seed is fixed, so a second
    // run must give equal points; appending would double the list.
    const std::vector<Vec3> before = distributor.PoissonPoints3D();
    const std::vector<Vec3>* list = &distributor.PoissonPoints3D();
    distributor.GenerateRandomPoints();
    EXPECT_EQ(distributor.PoissonPoints3D(), before);
    EXPECT_EQ(&distributor.PoissonPoints3D(), list) << "the same list object stays in use";

    // Zero tries yield an empty set, so points left over from the earlier runs would show here.
    distributor.SetRejectionSamples(0);
    distributor.GenerateRandomPoints();
    EXPECT_TRUE(distributor.PoissonPoints3D().empty());
}

TEST_F(RandomDistributorTest, ClassDefaultsGiveNoPoints) {
    // The node is active already, so the component wakes with its defaults before a setter could
    // run.
    auto& distributor = engine->CreateNode("Spawner").AddComponent<RandomDistributor>();
    EXPECT_TRUE(distributor.PoissonPoints3D().empty());
    EXPECT_EQ(distributor.PoissonRadius(), 1.0f);
    EXPECT_EQ(distributor.AcceptanceRadius(), 1.0f);
}

TEST_F(RandomDistributorTest, ALevelsDistributorSamplesAsTheSceneLoads) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": ["level.json"]})");
    assets.Write("level.json", R"({"nodes": [{"name": "Spawner", "position": [0, 0, 0], "components": [
        {"type": "RandomDistributor", "displayRadius": 0.5, "sampleRegion": [60, 100], "radius": 2,
         "acceptanceRadius": 35, "rejectionSamples": 30, "seed": 5}]}]})");
    // The new engine reads the directory just written, and scene 0 is the first entry of
    // build.json.
    MakeEngine(assets.Path());
    engine->LoadScene(0);
    SceneNode* node = engine->ActiveScene().Find("Spawner");
    ASSERT_NE(node, nullptr);
    const auto* distributor = node->GetComponent<RandomDistributor>();
    ASSERT_NE(distributor, nullptr);
    EXPECT_EQ(distributor->PoissonRadius(), 2.0f);
    EXPECT_EQ(distributor->AcceptanceRadius(), 35.0f);
    // Before any first frame, and the same set as the sampler gives for these numbers.
    EXPECT_EQ(distributor->PoissonPoints3D().size(),
              PoissonDiscSampler::GeneratePoints(2.0f, {60, 100}, 30, 5, 35.0f).size());
}

} // namespace
