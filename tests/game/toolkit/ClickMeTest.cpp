/*
 * Presses the pointer on sphere colliders and checks what the object under it does: it raises its
 * event asset and, if that returns normally, shrinks to nine tenths of its scale. Listeners on the
 * same asset recolour themselves and count the raises, so they show how often a press got through.
 * The last test runs a demo scene in an engine of its own, so the fixture's camera pointer has to
 * be renewed there before anything is pressed.
 */
#include "game/toolkit/ClickMe.h"

#include "game/toolkit/AssetEventsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using toolkittest::GREY;
using toolkittest::PALETTE;
using volley::Color;
using volley::Vec3;

namespace {

class ClickMeTest : public toolkittest::AssetEventsTest {};

TEST_F(ClickMeTest, EachPressOverTheColliderRaisesAndShrinksByATenth) {
    ClickMe& ball = Pressable("Ball", Vec3{0, 0, 0});
    EventResult& lamp = Listener("Lamp", PALETTE);
    for (int press = 0; press < 3; ++press) PressOn(Vec3{0, 0, 0});
    EXPECT_EQ(lamp.CurrentIndex(), 3);
    // Three presses multiply the scale by 0.9 three times: 0.9 * 0.9 * 0.9 = 0.729.
    EXPECT_NEAR(ball.Node().LocalScale().x, 0.729f, 1e-5f);
    EXPECT_NEAR(ball.Node().LocalScale().y, 0.729f, 1e-5f);
    EXPECT_NEAR(ball.Node().LocalScale().z, 0.729f, 1e-5f);

    PressOn(Vec3{3, 3, 0}); // beside it
    EXPECT_EQ(lamp.CurrentIndex(), 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ClickMeTest, OnlyTheNearestColliderUnderThePointerTakesThePress) {
    ClickMe& front = Pressable("Front", Vec3{0, 0, -3});
    ClickMe& back = Pressable("Back", Vec3{0, 0, 3});
    PressOn(Vec3{0, 0, 0});
    EXPECT_NEAR(front.Node().LocalScale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(back.Node().LocalScale().x, 1.0f, 1e-5f);

    // A plain collider in front hides an object as well.
    volley::SceneNode& screen = engine->CreateNode("Screen");
    // At z = -6 the line from (0, 0, -10) to (0, 2, 0) has covered 0.4 of its way, so y = 0.4 * 2
    // = 0.8. Front and Back both lie farther from that line than their radius, which leaves Screen
    // as the one thing that can block this press.
    screen.SetPosition(Vec3{0, 0.8f, -6}); // on the line from the camera to the hidden one
    screen.AddComponent<volley::SphereCollider>().SetRadius(1.0f);
    ClickMe& hidden = Pressable("Hidden", Vec3{0, 2, 0});
    PressOn(Vec3{0, 2, 0});
    EXPECT_NEAR(hidden.Node().LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(ClickMeTest, APressWhoseListenerFailsLeavesTheObjectAsItWas) {
    ClickMe& ball = Pressable("Ball", Vec3{0, 0, 0});
    Listener("Empty Lamp", {});
    // Enabled after the empty one, so its turning red shows that the event went on past the
    // failing listener before the error reached ClickMe.
    EventResult& lamp = Listener("Lamp", PALETTE);
    PressOn(Vec3{0, 0, 0});
    EXPECT_EQ(Errors(), 1) << "reported once, not by the event and again by the press";
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "EventResult on Empty Lamp has an empty palette"));
    EXPECT_NEAR(ball.Node().LocalScale().x, 1.0f, 1e-5f) << "the press ended before the shrink";
    EXPECT_EQ(ColorOf(lamp), Color::Red());

    log->Clear();
    ClickMe& unwired = Pressable("Unwired", Vec3{0, 3, 0});
    unwired.OnVeskUp = nullptr;
    PressOn(Vec3{0, 3, 0});
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "ClickMe on Unwired has no OnVeskUp event asset"));
    EXPECT_NEAR(unwired.Node().LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(ClickMeTest, TheDemoSceneAnswersMouseClicks) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->GetInput().SetScreenSize(540, 960);
    ASSERT_TRUE(engine->LoadSceneFile("scenes/demos/Events.json"));
    Frames(2);
    // PressOn projects through `camera`, which until here points into the engine that MakeEngine
    // replaced.
    camera = volley::Camera::Main();
    ASSERT_NE(camera, nullptr);
    std::vector<ClickMe*> pressables = engine->FindAll<ClickMe>();
    std::vector<EventResult*> lamps = engine->FindAll<EventResult>();
    ASSERT_EQ(pressables.size(), 2u);
    ASSERT_EQ(lamps.size(), 2u);
    volley::SceneNode* unchanged = engine->ActiveScene().Find("Lamps/Unchanged");
    ASSERT_NE(unchanged, nullptr);
    const Color grey = unchanged->GetComponent<volley::MeshRenderer>()->BaseColor();

    for (ClickMe* pressable : pressables) PressOn(pressable->Node().Position());
    for (ClickMe* pressable : pressables) EXPECT_NEAR(pressable->Node().LocalScale().x, 0.9f, 1e-5f);
    for (EventResult* lamp : lamps) {
        EXPECT_EQ(lamp->CurrentIndex(), 2);
        // Both lamps hear both objects, so the second raise shows entry 1; the modulo wraps that
        // to entry 0 for a palette of one colour.
        EXPECT_EQ(ColorOf(*lamp), lamp->rnd[1 % lamp->rnd.size()]);
    }
    EXPECT_EQ(unchanged->GetComponent<volley::MeshRenderer>()->BaseColor(), grey);
    EXPECT_EQ(Errors(), 0);
}

} // namespace
