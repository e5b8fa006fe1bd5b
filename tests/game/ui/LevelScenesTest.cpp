// Every level scene of the build, as the game loads it: no error, and all a level needs to be
// played to its end. The build list is read when the tests are listed, so a new level scene is
// covered without a change here.

#include "support/EngineFixture.h"

#include "game/core/DescriptionViewer.h"
#include "game/core/GameManager.h"
#include "game/crowd/ArcherSpawner.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/PlayerPawn.h"
#include "game/abilities/PowerUpSpawner.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"
#include "game/ui/UIManager.h"

#include "engine/data/BuildSettings.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using testsupport::EngineTest;
using volley::LogChannel;
using volley::SceneNode;
using volley::Vec3;

namespace {

constexpr int FIRST_LEVEL = 2; // build index of level 1
constexpr float CROWD_START_Z = -5.0f;

std::vector<int> LevelBuildIndices() {
    const volley::BuildSettings build = volley::BuildSettings::Load(std::filesystem::path(VOLLEY_SOURCE_ASSETS) / "build.json");
    std::vector<int> indices;
    for (int i = FIRST_LEVEL; i < static_cast<int>(build.scenes.size()); ++i) indices.push_back(i);
    return indices;
}

/// The enemy templates a scene's waves name, read from the file as written.
std::set<std::string> WaveTemplates(const std::filesystem::path& scene) {
    std::ifstream in(scene);
    const nlohmann::json json = nlohmann::json::parse(in);
    std::set<std::string> names;
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& value) {
        if (value.is_object()) {
            if (value.contains("objectPrefab") && value["objectPrefab"].is_string()) names.insert(value["objectPrefab"]);
            for (const auto& [key, member] : value.items()) walk(member);
        } else if (value.is_array()) {
            for (const nlohmann::json& element : value) walk(element);
        }
    };
    walk(json);
    return names;
}

class LevelSceneTest : public EngineTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->GetInput().SetScreenSize(540, 960);
    }
    std::string Where() const { return engine->Build().scenes.at(GetParam()).filename().string(); }
};

TEST_P(LevelSceneTest, LoadsWithoutErrorAndHasWhatALevelNeeds) {
    const std::filesystem::path file = engine->Build().scenes.at(GetParam());
    DuringNextFrame([&] { engine->LoadScene(GetParam()); });
    // Untouched, nothing of the fight may start: the pre-game screen waits for the first press.
    Frames(5 * 60);
    ASSERT_EQ(engine->ActiveScene().BuildIndex(), GetParam()) << Where();
    for (const auto& line : log->Lines())
        EXPECT_NE(line.channel, LogChannel::LC_Error) << Where() << ": " << line.text;
    EXPECT_EQ(engine->ActiveScene().Name(), file.stem().string()) << "a scene named after its file";

    ASSERT_TRUE(GameManager::instance) << Where();
    ASSERT_TRUE(UIManager::instance) << Where();
    ASSERT_TRUE(UIManager::instance->winGameParent && UIManager::instance->loseGameParent) << Where();
    const SceneNode* wall = GameManager::instance->CastleWall().UnsafeGet();
    ASSERT_NE(wall, nullptr) << Where();
    const HealthComponent* wallHealth = wall->GetComponent<HealthComponent>();
    ASSERT_NE(wallHealth, nullptr) << Where();
    EXPECT_GT(wallHealth->MaxHealth(), 0.0f) << Where();
    EXPECT_EQ(wallHealth->CurrentHealth(), wallHealth->MaxHealth()) << Where();

    CrowdController* crowd = engine->FindFirst<CrowdController>();
    PlayerPawn* leader = engine->FindFirst<PlayerPawn>();
    ASSERT_TRUE(crowd && leader) << Where();
    EXPECT_EQ(crowd->GetCrowdSize(), 1) << Where() << ": the leader's first archer, no one recruited yet";

    WaveManager* waves = engine->FindFirst<WaveManager>();
    ASSERT_NE(waves, nullptr) << Where();
    EXPECT_EQ(waves->CurrentWave(), 0) << Where() << ": no wave before the first press";
    EXPECT_TRUE(engine->FindAll<EnemyCharacter>().empty()) << Where();
    ASSERT_FALSE(waves->WaveSpawners().empty()) << Where();
    EXPECT_TRUE(waves->HasDifficulty()) << Where() << ": without the difficulty table every round plays as the first";
    // An empty wave never ends.
    for (const Ref<WaveSpawner>& spawner : waves->WaveSpawners())
        EXPECT_GE(spawner->SpawnAmount(), 1) << Where() << ": " << spawner->Node().Name();
    // A wave of anything but enemies would never end.
    for (const std::string& name : WaveTemplates(file)) {
        const volley::Template& enemy = engine->Assets().LoadTemplate(name);
        EXPECT_NE(enemy.Root().GetComponent<EnemyCharacter>(), nullptr) << Where() << ": " << name;
        EXPECT_NE(enemy.Root().GetComponent<HealthComponent>(), nullptr) << Where() << ": " << name;
    }

    // The crowd must be able to stand on every road: an enemy it cannot shoot reaches the wall.
    ASSERT_FALSE(waves->ShuffledSpawnPointsQ().empty()) << Where();
    for (const Ref<SceneNode>& gate : waves->ShuffledSpawnPointsQ()) {
        const Vec3 at = gate->Position();
        const Vec3 kept = leader->ClampToField(Vec3{at.x, 0.0f, CROWD_START_Z});
        EXPECT_NEAR(kept.x, at.x, 0.01f) << Where() << ": " << gate->Name() << " has its road off the field";
        EXPECT_GT(at.z, CROWD_START_Z + crowd->CrowdAttackRange()) << Where() << ": " << gate->Name()
                                                                    << " lets its enemies in past the first arrows";
    }

    const ArcherSpawner* neutrals = ArcherSpawner::Instance().UnsafeGet();
    ASSERT_NE(neutrals, nullptr) << Where();
    EXPECT_GE(neutrals->maxCrowdSize, 10) << Where() << ": the crowd's limit";
    EXPECT_FALSE(neutrals->ShuffledSpawnPoints().empty()) << Where();
    // A grey archer the crowd cannot walk up to is never recruited.
    for (const Vec3& offset : neutrals->ShuffledSpawnPoints()) {
        const Vec3 at = neutrals->Node().Position() + offset;
        EXPECT_LT(Vec3::Distance(leader->ClampToField(at), at), 0.8f) << Where() << ": a grey archer at x " << at.x
                                                                       << " z " << at.z << " off the field";
    }
    EXPECT_EQ(neutrals->NeutralArcherCount(), 0) << Where() << ": no neutral before the first press";
    const PowerUpSpawner* pickups = PowerUpSpawner::Instance().UnsafeGet();
    ASSERT_NE(pickups, nullptr) << Where();
    EXPECT_FALSE(pickups->ShuffledPointsQ().empty()) << Where();

    const DescriptionViewer* notes = engine->FindFirst<DescriptionViewer>();
    ASSERT_NE(notes, nullptr) << Where();
    EXPECT_FALSE(notes->description.empty()) << Where();
    EXPECT_EQ(notes->description.find('\n'), std::string::npos) << Where() << ": one line";
}

INSTANTIATE_TEST_SUITE_P(Build, LevelSceneTest, testing::ValuesIn(LevelBuildIndices()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param - FIRST_LEVEL + 1);
                         });

} // namespace
