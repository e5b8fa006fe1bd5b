/*
 * Checks how GameManager tracks the outcome of a game and finds its partners in the scene.
 * References and the shared instance are set as soon as the component is created, while didWin is
 * reset on the first frame. Tests that raise win or lose events therefore run one frame first.
 */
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

TEST_F(GameManagerTest, DidWinFollowsTheLastOfWinAndLose) {
    GameManager& manager = AddManager("gm");
    engine->Frame(FRAME);
    EventManager::WinEvent();
    EventManager::LoseEvent();
    EXPECT_FALSE(manager.didWin);
    EventManager::LoseEvent();
    EventManager::WinEvent();
    EXPECT_TRUE(manager.didWin);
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
