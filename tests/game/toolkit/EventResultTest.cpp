/*
 * Raises an event asset and watches the colour and counter of the objects listening to it. A
 * listener subscribes when it is enabled and leaves when it is disabled; a raise makes it show the
 * next palette colour on its own renderer and count up by one. A raise made straight from a test
 * lets a listener's error come out of the call, while one made inside a frame leaves the engine to
 * log it.
 */
#include "game/toolkit/EventResult.h"

#include "game/toolkit/AssetEventsFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

using testing::ElementsAre;
using toolkittest::GREY;
using toolkittest::PALETTE;
using volley::Color;

namespace {

class EventResultTest : public toolkittest::AssetEventsTest {};

TEST_F(EventResultTest, EachRaiseTakesTheNextPaletteColourOnThisObjectOnly) {
    EventResult& result = Listener("Lamp", PALETTE);
    volley::SceneNode& bystander = Box("Bystander");
    std::vector<Color> shown;
    for (int press = 0; press < 5; ++press) {
        pressed->InvokeEvent();
        shown.push_back(ColorOf(result));
    }
    // The counter keeps growing and the lookup wraps: with three colours the fourth raise reads
    // entry 3 % 3 = 0 and the fifth 4 % 3 = 1, while the counter ends at 5.
    EXPECT_THAT(shown, ElementsAre(Color::Red(), Color::Green(), Color::Blue(), Color::Red(), Color::Green()));
    EXPECT_EQ(result.CurrentIndex(), 5);
    EXPECT_EQ(bystander.GetComponent<volley::MeshRenderer>()->BaseColor(), GREY) << "shares the material";
    EXPECT_EQ(plain->color, GREY);
}

TEST_F(EventResultTest, ListenersReactInTheOrderTheyWereEnabled) {
    EventResult& first = Listener("First", PALETTE);
    EventResult* second = nullptr;
    std::vector<Color> atProbe;
    // The probe subscribes between the two listeners. It captures `second` by reference, so the
    // pointer may still be null here but must be set before the event is raised.
    pressed->GameEvent.Add([&] { atProbe = {ColorOf(first), ColorOf(*second)}; });
    second = &Listener("Second", {Color::Yellow()});
    pressed->InvokeEvent();
    EXPECT_THAT(atProbe, ElementsAre(Color::Red(), GREY)) << "the first had changed, the second not yet";
    EXPECT_EQ(ColorOf(*second), Color::Yellow());
}

TEST_F(EventResultTest, ADisabledListenerMissesRaisesAndResumesWhereItStopped) {
    EventResult& result = Listener("Lamp", PALETTE);
    pressed->InvokeEvent();
    result.SetEnabled(false);
    pressed->InvokeEvent();
    pressed->InvokeEvent();
    EXPECT_EQ(ColorOf(result), Color::Red());
    EXPECT_EQ(pressed->GameEvent.Count(), 0u);
    // Enabling again keeps the counter at 1, so the next raise shows entry 1, green, as if the two
    // missed raises had not happened.
    result.SetEnabled(true);
    pressed->InvokeEvent();
    EXPECT_EQ(ColorOf(result), Color::Green());
    EXPECT_EQ(result.CurrentIndex(), 2);
    engine->Destroy(result.Node());
    Frames(1);
    EXPECT_EQ(pressed->GameEvent.Count(), 0u) << "the asset outlives the scene, the handler does not";
}

TEST_F(EventResultTest, AnEmptyPaletteIsReportedOnceByNameAndChangesNothing) {
    EventResult& empty = Listener("Empty Lamp", {});
    EventResult& other = Listener("Other Lamp", PALETTE);
    DuringNextFrame([&] { pressed->InvokeEvent(); });
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "EventResult on Empty Lamp has an empty palette (rnd)"));
    // The empty palette is detected before the counter moves or the renderer gets a material of
    // its own, so a failed raise leaves nothing half done.
    EXPECT_EQ(empty.CurrentIndex(), 0);
    EXPECT_FALSE(empty.GetComponent<volley::MeshRenderer>()->HasOwnMaterial());
    EXPECT_EQ(ColorOf(empty), GREY);
    EXPECT_EQ(ColorOf(other), Color::Red()) << "the listener after it still gets its call";
    EXPECT_THROW(pressed->InvokeEvent(), std::out_of_range) << "the error reaches the raiser";
}

TEST_F(EventResultTest, AListenerWithoutAMeshRendererIsReportedByName) {
    volley::SceneNode& node = engine->CreateNode("Bare");
    // The component subscribes when enabled, so the node stays inactive until the event and
    // palette are set.
    node.SetActive(false);
    EventResult& result = node.AddComponent<EventResult>();
    result.OnVeskUp = pressed;
    result.rnd = PALETTE;
    node.SetActive(true);
    DuringNextFrame([&] { pressed->InvokeEvent(); });
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "EventResult on Bare needs a MeshRenderer"));
    EXPECT_EQ(result.CurrentIndex(), 0);
}

} // namespace
