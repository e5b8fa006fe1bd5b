/*
 * Checks that a trigger with a ShapeShredder deactivates what falls into it and destroys nothing.
 */
#include "support/EngineFixture.h"

#include "game/effects/ShapeShredder.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using testsupport::EngineTest;

namespace {

using ShapeShredderTest = EngineTest;

TEST_F(ShapeShredderTest, WhatFallsInIsSwitchedOffButStaysInTheScene) {
    SceneNode& pit = engine->CreateNode("Pit");
    pit.AddComponent<volley::SphereCollider>().SetRadius(2.0f);
    pit.GetComponent<volley::SphereCollider>()->SetTrigger(true);
    pit.AddComponent<ShapeShredder>();

    SceneNode& rock = engine->CreateNode("Rock");
    // The spheres touch when the rock's centre reaches y = 2.5, the sum of the radii. Falling 1.5
    // units takes about 0.55 s, well within the 60 frames below.
    rock.SetPosition({0, 4, 0});
    rock.AddComponent<volley::Rigidbody>();
    rock.AddComponent<volley::SphereCollider>().SetRadius(0.5f);
    const Ref<SceneNode> kept = &rock;

    Frames(60);
    ASSERT_TRUE(kept) << "not destroyed";
    EXPECT_FALSE(rock.ActiveSelf());
    EXPECT_EQ(engine->ActiveScene().Find("Rock"), &rock);
    EXPECT_TRUE(pit.ActiveSelf());
}

} // namespace
