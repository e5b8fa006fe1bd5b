#include "engine/physics/PhysicsSettings.h"

#include "engine/data/BuildSettings.h"
#include "engine/data/DataError.h"
#include "engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace volley;

namespace {

BuildSettings GameLayers() {
    BuildSettings build;
    build.layers = {"Default", "Neutral", "Crowd", "CrowdProjectile", "EnemyPawn"};
    return build;
}

TEST(PhysicsSettingsTest, ReadsGravityAndIgnoredPairsAndDefaultsWithoutAFile) {
    testsupport::TempDir dir;
    const BuildSettings build = GameLayers();
    const PhysicsSettings defaults = PhysicsSettings::Load(dir.Path() / "physics.json", build);
    EXPECT_EQ(defaults.gravity, Vec3(0, -9.81f, 0));
    EXPECT_TRUE(defaults.matrix.Collides(1, 1));

    dir.Write("physics.json", R"({"gravity": [0, -20, 1], "ignore": [["Neutral", "Neutral"], ["Crowd", "CrowdProjectile"]]})");
    const PhysicsSettings settings = PhysicsSettings::Load(dir.Path() / "physics.json", build);
    EXPECT_EQ(settings.gravity, Vec3(0, -20, 1));
    EXPECT_FALSE(settings.matrix.Collides(1, 1));
    EXPECT_FALSE(settings.matrix.Collides(3, 2)) << "symmetric";
    EXPECT_TRUE(settings.matrix.Collides(1, 2));
    EXPECT_TRUE(settings.matrix.Collides(3, 4));
    EXPECT_FALSE(settings.matrix.Collides(-1, 99) != settings.matrix.Collides(0, 0)) << "bad layers read as 0";
}

TEST(PhysicsSettingsTest, BadDataNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {R"({"ignore": [["Neutral", "Crowd"], ["Crowd", "Nope"]]})", "ignore[1][1]"},
        {R"({"ignore": [["Neutral"]]})", "ignore[0]"},
        {R"({"ignore": {"Neutral": "Crowd"}})", "ignore"},
        {R"({"gravity": [0, -9.81]})", "gravity"},
        {R"({"gravity": [0, "down", 0]})", "gravity"},
        {R"({"graviti": [0, -9.81, 0]})", "graviti"},
    };
    testsupport::TempDir dir;
    const BuildSettings build = GameLayers();
    for (const Case& c : cases) {
        dir.Write("physics.json", c.text);
        try {
            PhysicsSettings::Load(dir.Path() / "physics.json", build);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& error) {
            EXPECT_EQ(error.File(), (dir.Path() / "physics.json").string()) << c.text;
            EXPECT_EQ(error.FieldName(), c.field) << c.text;
        }
    }
}

TEST(PhysicsSettingsTest, TheShippedMatrixNamesOnlyLayersOfTheBuild) {
    const std::filesystem::path assets = VOLLEY_SOURCE_ASSETS;
    const BuildSettings build = BuildSettings::Load(assets / "build.json");
    const PhysicsSettings settings = PhysicsSettings::Load(assets / "physics.json", build);
    const int neutral = build.NameToLayer("Neutral");
    const int crowd = build.NameToLayer("Crowd");
    const int crowdArrow = build.NameToLayer("CrowdProjectile");
    const int enemyThrow = build.NameToLayer("EnemyProjectile");
    const int enemy = build.NameToLayer("EnemyPawn");
    EXPECT_FALSE(settings.matrix.Collides(neutral, neutral)) << "neutral archers would enrol each other";
    EXPECT_TRUE(settings.matrix.Collides(crowd, neutral));
    EXPECT_TRUE(settings.matrix.Collides(crowd, crowd)) << "the crowd pushes itself apart";
    EXPECT_TRUE(settings.matrix.Collides(crowdArrow, enemy));
    EXPECT_FALSE(settings.matrix.Collides(crowdArrow, crowd)) << "arrows start inside their archer";
    EXPECT_TRUE(settings.matrix.Collides(enemyThrow, crowd));
    EXPECT_FALSE(settings.matrix.Collides(enemyThrow, enemy)) << "throws start in the thrower's hand";
}

class PhysicsConfigureTest : public physicstest::PhysicsTest {};

TEST_F(PhysicsConfigureTest, AnEngineOverBadPhysicsDataDoesNotStart) {
    assets.Write("physics.json", R"({"ignore": [["Neutral", "Crowdd"]]})");
    EXPECT_THROW(MakeEngine(assets.Path()), DataError);
    engine.reset();
    UsePhysicsFile(R"({"gravity": [0, -1, 0]})");
    EXPECT_EQ(engine->Physics().Gravity(), Vec3(0, -1, 0));
}

} // namespace
