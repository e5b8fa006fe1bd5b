#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/CrowdController.h"

using testsupport::EngineTest;

namespace {

class GameManagerTest : public EngineTest {
protected:
    GameManager& AddManager(const std::string& name) {
        return engine->CreateNode(name).AddComponent<GameManager>();
    }
};

// Found by idling on a win screen: enemies left alive broke the wall behind it, and "Level
// failed" was drawn over "Level complete!". The first result stands: the bus drops the other.
TEST_F(GameManagerTest, TheFirstResultStandsAndTheOtherEventIsDropped) {
    int wins = 0, losses = 0;
    const volley::SignalToken winToken = EventManager::OnWin.Add([&] { ++wins; });
    const volley::SignalToken loseToken = EventManager::OnLose.Add([&] { ++losses; });
    struct Case {
        bool winFirst;
        GameManager::ELevelResult result;
    };
    for (const Case c : {Case{true, GameManager::ELevelResult::ELR_Won}, Case{false, GameManager::ELevelResult::ELR_Lost}}) {
        wins = losses = 0;
        GameManager& manager = AddManager("gm");
        engine->Frame(FRAME);
        ASSERT_EQ(GameManager::CurrentResult(), GameManager::ELevelResult::ELR_None);
        c.winFirst ? EventManager::WinEvent() : EventManager::LoseEvent();
        c.winFirst ? EventManager::LoseEvent() : EventManager::WinEvent();
        EXPECT_EQ(manager.Result(), c.result);
        EXPECT_EQ(manager.didWin, c.winFirst);
        EXPECT_TRUE(GameManager::LevelOver());
        EXPECT_EQ(wins, c.winFirst ? 1 : 0);
        EXPECT_EQ(losses, c.winFirst ? 0 : 1);
        // The same result again goes through: the level-end panel's buttons raise it once more.
        c.winFirst ? EventManager::WinEvent() : EventManager::LoseEvent();
        EXPECT_EQ(wins + losses, 2);
        engine->Destroy(manager.Node());
        engine->Frame(FRAME);
        EXPECT_FALSE(GameManager::LevelOver()) << "without a manager nothing is decided";
    }
    EventManager::OnWin.Remove(winToken);
    EventManager::OnLose.Remove(loseToken);
}

TEST_F(GameManagerTest, ADisabledManagerNoLongerReacts) {
    GameManager& manager = AddManager("gm");
    engine->Frame(FRAME);
    manager.SetEnabled(false);
    EventManager::WinEvent();
    EXPECT_FALSE(manager.didWin);
    // Counting the handlers shows that disabling unsubscribes the manager, not merely that it
    // ignores the event.
    EXPECT_EQ(EventManager::OnWin.Count(), 0u);
}

TEST_F(GameManagerTest, FirstCreatedIsTheInstanceAndBothReact) {
    GameManager& first = AddManager("first");
    GameManager& second = AddManager("second");
    // Checked before any frame has run, so creation alone must set the instance.
    EXPECT_EQ(GameManager::instance.UnsafeGet(), &first);
    engine->Frame(FRAME);
    EventManager::WinEvent();
    EXPECT_TRUE(first.didWin);
    EXPECT_TRUE(second.didWin);
    engine->Destroy(first.Node());
    // The frame carries out the requested destruction.
    engine->Frame(FRAME);
    EXPECT_FALSE(GameManager::instance) << "cleared, not handed to the second manager";
}

TEST_F(GameManagerTest, FindsTheCrowdAndTheWallWhenCreated) {
    volley::SceneNode& wall = engine->CreateNode("Wall");
    wall.SetTag("CastleWall");
    volley::SceneNode& inactiveCrowd = engine->CreateNode("Old crowd");
    inactiveCrowd.AddComponent<CrowdController>();
    // Created before the active crowd, so a search that ignored the active state would pick this
    // one.
    inactiveCrowd.SetActive(false);
    CrowdController& crowd = engine->CreateNode("Crowd").AddComponent<CrowdController>();
    // Created last, because the wall and crowd must already exist when it looks for them.
    GameManager& manager = AddManager("gm");
    EXPECT_EQ(manager.CastleWall().UnsafeGet(), &wall);
    EXPECT_EQ(manager.PlayerCrowdController().UnsafeGet(), &crowd) << "the first active crowd";
}

TEST_F(GameManagerTest, DidWinStartsFalseOnTheFirstFrame) {
    GameManager& manager = AddManager("gm");
    // Set to true beforehand, so the check proves a reset and not just a default value.
    manager.didWin = true;
    engine->Frame(FRAME);
    EXPECT_FALSE(manager.didWin);
}

} // namespace
