// LevelIncreaser raises its resource once per press, however long the press is held.

#include "support/EngineFixture.h"

#include "game/save/LevelIncreaser.h"
#include "game/save/Resource.h"
#include "SaveEnvironment.h"

#include "engine/data/AssetStore.h"

#include <vector>

namespace {

// Runs a real engine on a temporary assets folder, queues pointer events and lets frames pass
// between them. The listener on Coins records the amount at each change, so the test sees how
// often the component raised it and not just the final sum. The pass phrase is set before the
// engine is made.
class LevelIncreaserTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        environment.Set("a pass phrase for the level increaser test");
        EngineTest::SetUp();
        temp.Write("assets/build.json", R"({"scenes": []})");
        temp.Write("assets/data/Coins.json", R"({"type": "Resource", "minimum": 0, "maximum": 100, "amount": 0})");
        std::filesystem::create_directories(temp.Path() / "data");
        MakeEngine(temp.Path() / "assets");
    }
    savetest::PassphraseEnvironment environment;
};

TEST_F(LevelIncreaserTest, EachPressRaisesOnceHoweverLongItIsHeld) {
    Resource& coins = engine->Assets().Load<Resource>("Coins");
    std::vector<int> seen;
    coins.OnValueChanged.Add([&](int value) { seen.push_back(value); });
    engine->CreateNode("Increaser").AddComponent<LevelIncreaser>().lp = &coins;
    Frames(1);
    for (int press = 0; press < 2; ++press) {
        engine->GetInput().QueueButtonDown(volley::PointerButton::PB_Primary, {10, 10});
        Frames(30);
        engine->GetInput().QueueButtonUp(volley::PointerButton::PB_Primary, {10, 10});
        Frames(5);
    }
    // Two presses at 5 each, starting from 0. A raise on each of the 30 held frames would reach
    // the maximum of 100 within the first press.
    EXPECT_EQ(seen, (std::vector<int>{5, 10}));
    EXPECT_EQ(coins.Amount(), 10);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
