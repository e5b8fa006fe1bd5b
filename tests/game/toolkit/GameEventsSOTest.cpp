/*
 * Checks the event assets themselves, without ClickMe or EventResult: handlers run in the order
 * added, a raise with no handlers is harmless, and an error from one handler is held back until
 * the others have run. A payload event loaded from a data file follows the same path, with its
 * value passed to the handlers.
 */
#include "game/toolkit/GameEventsSO.h"

#include "game/toolkit/BaseGameEventSO.h"
#include "game/toolkit/AssetEventsFixture.h"

#include "engine/data/AssetStore.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

class GameEventsSOTest : public toolkittest::AssetEventsTest {};

/// A concrete payload event as a game would make one.
class ScoreEventSO : public Talvik::AssetEvents::BaseGameEventSO<int> {
public:
    std::vector<int> seen;
    void InvokeEvent(int t) override {
        seen.push_back(t);
        // The base call is what runs the handlers; without it the value would be recorded in
        // `seen` and reach nobody else.
        BaseGameEventSO::InvokeEvent(t);
    }
};

TEST_F(GameEventsSOTest, HandlersRunInTheOrderAddedAndAssigningReplacesTheList) {
    std::vector<std::string> calls;
    pressed->InvokeEvent(); // nobody listens: nothing happens
    pressed->GameEvent.Add([&] { calls.push_back("first"); });
    pressed->GameEvent.Add([&] { calls.push_back("second"); });
    pressed->InvokeEvent();
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    // A fresh signal drops both handlers at once, so the raise below adds nothing to the two
    // recorded calls.
    pressed->GameEvent = Signal<>();
    pressed->InvokeEvent();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(log->Lines().size(), 0u);
}

TEST_F(GameEventsSOTest, AHandlersErrorReachesTheRaiserAfterEveryHandlerRan) {
    int later = 0;
    pressed->GameEvent.Add([] { throw std::runtime_error("listener broke"); });
    pressed->GameEvent.Add([&] { ++later; });
    EXPECT_THROW(pressed->InvokeEvent(), std::runtime_error);
    EXPECT_EQ(later, 1);
}

TEST_F(GameEventsSOTest, APayloadEventFromADataFilePassesItsValue) {
    // The type name has to be registered before Load meets it in the data file. MakeEngine then
    // builds a new engine, so this test loads its own asset and leaves the fixture's `pressed`
    // alone.
    registry.RegisterAsset<ScoreEventSO>("ScoreEventSO");
    assets.Write("data/events/Scored.json", R"({"type": "ScoreEventSO"})");
    MakeEngine(assets.Path());
    auto& scored = engine->Assets().Load<ScoreEventSO>("events/Scored");

    scored.InvokeEvent(3); // no handlers: only the override sees it
    std::vector<int> received;
    scored.GameEvent.Add([&](int value) { received.push_back(value); });
    scored.InvokeEvent(7);
    EXPECT_THAT(received, ElementsAre(7));
    EXPECT_THAT(scored.seen, ElementsAre(3, 7));
}

} // namespace
