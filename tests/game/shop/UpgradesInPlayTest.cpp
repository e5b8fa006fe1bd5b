#include "support/EngineFixture.h"

#include "game/crowd/ArcherSpawner.h"
#include "game/crowd/CrowdController.h"
#include "game/enemies/CastleWall.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"
#include "game/save/Resource.h"
#include "game/save/SaveableAssets.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRow.h"
#include "game/shop/Upgrades.h"
#include "game/ui/UIManager.h"

#include "engine/data/BuildSettings.h"

#include <cmath>
#include <map>

using testsupport::EngineTest;

namespace {

// The first level as the game plays it, over the shipped upgrades; its crowd shoots from the
// pre-game screen on, so nothing needs to start the fight.
class UpgradesInPlayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        Talvik::SaveSystem::LoadSaveableAssets(engine->Assets());
        engine->GetInput().SetScreenSize(540, 960);
    }
    void TearDown() override {
        volley::Log::SetVerbose(false);
        EngineTest::TearDown();
    }
    Upgrades& Shop() { return engine->Assets().Load<Upgrades>("Upgrades"); }
    Resource& Coins() { return engine->Assets().Load<Resource>("Coins"); }
    size_t IndexOf(const std::string& name) {
        for (size_t i = 0; i < Shop().Count(); ++i)
            if (Shop().Definition(i).name == name) return i;
        ADD_FAILURE() << "no upgrade " << name;
        return 0;
    }
    void BuyTo(const std::string& name, int rank) {
        const size_t index = IndexOf(name);
        while (Shop().Rank(index) < rank) {
            Coins().SetAmount(*Shop().NextPrice(index));
            ASSERT_EQ(Shop().Buy(index, Coins()), Upgrades::EBuyResult::BR_Bought);
        }
    }

    struct Seen {
        int crowd = 0;
        float arrowDamage = 0.0f;
        float wallScale = 0.0f;
        float wallLostToAHitOf10 = 0.0f;
        double volleyInterval = 0.0; // seconds between the crowd's second and third volleys
    };
    /// Plays the first level's first four seconds.
    Seen PlayFirstLevel() {
        Seen seen;
        engine->LoadScene(2);
        volley::Log::SetVerbose(true);
        std::vector<double> volleys;
        size_t read = log->Lines().size();
        for (int frame = 0; frame < 240; ++frame) {
            Frames(1);
            bool bShot = false;
            for (; read < log->Lines().size(); ++read) bShot |= log->Lines()[read].text == "archer shot an arrow";
            if (bShot) volleys.push_back(volley::Time::GameTime());
            if (seen.arrowDamage == 0.0f)
                if (const Projectile* arrow = engine->FindFirst<Projectile>()) seen.arrowDamage = arrow->AttackPower();
        }
        volley::Log::SetVerbose(false);
        const CrowdController* crowd = engine->FindFirst<CrowdController>();
        seen.crowd = crowd ? crowd->GetCrowdSize() : -1;
        HealthComponent* wall = engine->FindFirst<CastleWall>()->GetComponent<HealthComponent>();
        seen.wallScale = wall->DamageTakenScale();
        const float before = wall->CurrentHealth();
        wall->ApplyDamage(10.0f);
        seen.wallLostToAHitOf10 = before - wall->CurrentHealth();
        if (volleys.size() >= 3) seen.volleyInterval = volleys[2] - volleys[1];
        return seen;
    }
};

TEST_F(UpgradesInPlayTest, EachUpgradeShowsFromTheLevelsStart) {
    const Seen plain = PlayFirstLevel();
    EXPECT_EQ(plain.crowd, 1);
    EXPECT_EQ(plain.arrowDamage, 10.0f);
    EXPECT_EQ(plain.wallScale, 1.0f);
    EXPECT_EQ(plain.wallLostToAHitOf10, 10.0f);
    // The attack clip's event 0.35 s in, then the archers' pause of 0.8 s.
    EXPECT_NEAR(plain.volleyInterval, 0.35 + 0.8, 2.5 / 60.0);

    BuyTo("Crowd", 2);
    BuyTo("Arrows", 1);
    BuyTo("Wall", 3);
    BuyTo("Volleys", 5);
    const Seen bought = PlayFirstLevel();
    EXPECT_EQ(bought.crowd, 1 + 2 * 2) << "two archers a rank join the first one";
    EXPECT_FLOAT_EQ(bought.arrowDamage, 12.0f);
    EXPECT_FLOAT_EQ(bought.wallScale, 1.0f / 1.75f);
    EXPECT_NEAR(bought.wallLostToAHitOf10, 10.0f / 1.75f, 1e-4f);
    EXPECT_NEAR(bought.volleyInterval, 0.35 + 0.8 / 1.75, 2.5 / 60.0);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

// Found while making them: joining as recruits, the extra archers gave the neutral archer
// spawner points by the wall and counts below zero, so it spawned beyond the crowd's limit.
TEST_F(UpgradesInPlayTest, TheExtraArchersLeaveTheSpawnersCountsAlone) {
    struct Counts {
        int crowd;
        size_t points;
        int neutral;
    };
    auto play = [&] {
        engine->LoadScene(2);
        Frames(30);
        const ArcherSpawner& spawner = *ArcherSpawner::Instance();
        return Counts{engine->FindFirst<CrowdController>()->GetCrowdSize(), spawner.ShuffledSpawnPoints().size(),
                      spawner.NeutralArcherCount()};
    };
    const Counts plain = play();
    BuyTo("Crowd", 5);
    const Counts bought = play();
    EXPECT_EQ(bought.crowd, plain.crowd + 10);
    EXPECT_EQ(bought.points, plain.points);
    EXPECT_EQ(bought.neutral, plain.neutral);
    const CrowdController& crowd = *engine->FindFirst<CrowdController>();
    for (size_t i = 0; i < crowd.Crowd()->ChildCount(); ++i)
        EXPECT_EQ(crowd.Crowd()->Child(i).Layer(), engine->Build().NameToLayer("Crowd")) << "archer " << i << " has joined";
}

// On the pre-game screen the level has not begun: what is bought there counts for it, so
// closing the shop plays it again from its start.
TEST_F(UpgradesInPlayTest, APurchaseOnThePreGameScreenCountsForThisLevel) {
    auto starts = [&] {
        int count = 0;
        for (const auto& line : log->Lines()) count += line.text == "Event Debug Level Start Level_001";
        return count;
    };
    engine->LoadScene(2);
    Frames(10);
    ASSERT_EQ(starts(), 1);
    UIManager& ui = *UIManager::instance;
    ASSERT_TRUE(ui.storeOpenButton->Node().ActiveInHierarchy());
    DuringNextFrame([&] { ui.storeOpenButton->Click(); });
    ShopPanel& shop = *ui.storeParent->GetComponent<ShopPanel>();
    Coins().SetAmount(*Shop().NextPrice(IndexOf("Crowd")));
    DuringNextFrame([&] { shop.Rows()[IndexOf("Crowd")]->buyButton->Click(); });
    EXPECT_EQ(Shop().Rank(IndexOf("Crowd")), 1);
    EXPECT_EQ(engine->FindFirst<CrowdController>()->GetCrowdSize(), 1) << "the level as it stands is not changed";
    DuringNextFrame([&] { ui.storeCloseButton->Click(); });
    Frames(30);
    ASSERT_EQ(starts(), 2) << "the level was loaded again";
    EXPECT_EQ(engine->FindFirst<CrowdController>()->GetCrowdSize(), 3);

    // Closed without a purchase, the shop leaves the level as it is.
    DuringNextFrame([&] { UIManager::instance->storeOpenButton->Click(); });
    DuringNextFrame([&] { UIManager::instance->storeCloseButton->Click(); });
    Frames(5);
    EXPECT_EQ(starts(), 2);
    EXPECT_TRUE(UIManager::instance->preGameParent->ActiveInHierarchy());
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
