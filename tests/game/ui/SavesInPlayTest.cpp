#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/KillReward.h"
#include "game/save/LevelProgression.h"
#include "game/save/Resource.h"
#include "game/save/SaveableAssets.h"
#include "game/ui/PreferenceManager.h"
#include "game/ui/UIManager.h"

#include "engine/data/AssetStore.h"

using testsupport::EngineTest;

namespace {

class SavesInPlayTest : public EngineTest {
protected:
    /// A new run of the game over the same data folder: the saves are read back from their files.
    void Restart() {
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        Talvik::SaveSystem::LoadSaveableAssets(engine->Assets());
    }
};

TEST_F(SavesInPlayTest, CoinsFromKillsAndTheLevelReachedSurviveARestart) {
    Restart();
    Resource& coins = engine->Assets().Load<Resource>("Coins");
    ASSERT_EQ(coins.Amount(), 0);

    // The first level, as the scene flow loads it, with one enemy killed and the level won.
    engine->LoadScene(2);
    Frames(2);
    volley::SceneNode& enemy = engine->Instantiate(engine->Assets().LoadTemplate("MeleeEnemy"), {0, 0, 30},
                                                   volley::Quat::Identity());
    const int reward = enemy.GetComponent<KillReward>()->coinsPerKill;
    enemy.GetComponent<HealthComponent>()->ApplyDamage(1000.0f);
    EXPECT_EQ(coins.Amount(), reward);
    EventManager::WinEvent();
    ASSERT_TRUE(UIManager::instance && UIManager::instance->nexLevelButton);
    const volley::Ref<volley::Button> next = UIManager::instance->nexLevelButton;
    DuringNextFrame([&] { next->Click(); });
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 2);
    EXPECT_EQ(engine->Assets().Load<LevelProgression>("LevelProgress").CurrentLevel(), 2);

    Restart();
    EXPECT_EQ(engine->Assets().Load<Resource>("Coins").Amount(), reward);
    EXPECT_EQ(engine->Assets().Load<LevelProgression>("LevelProgress").CurrentLevel(), 2);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 2);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
