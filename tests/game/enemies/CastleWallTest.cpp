/*
 * Checks that the wall's drawn damage is the share of health lost, from 0 for intact to 1 for
 * destroyed.
 */
#include "support/EngineFixture.h"

#include "game/enemies/CastleWall.h"
#include "game/enemies/HealthComponent.h"

#include "engine/render/BlockWall.h"

#include <gtest/gtest.h>

namespace {

class CastleWallTest : public testsupport::EngineTest {};

TEST_F(CastleWallTest, TheDrawnWallFollowsItsHealth) {
    volley::SceneNode& node = engine->CreateNode("CastleWall");
    node.SetActive(false);
    HealthComponent& health = node.AddComponent<HealthComponent>(); // 100 by default
    volley::BlockWall& look = node.AddComponent<volley::BlockWall>();
    node.AddComponent<CastleWall>();
    node.SetActive(true);
    ASSERT_EQ(health.MaxHealth(), 100.0f);
    health.ApplyDamage(25.0f);
    EXPECT_FLOAT_EQ(look.Damage(), 0.25f);
    // Only 75 health is left, so a blow of 500 overshoots and the drawn damage must stop at 1.
    health.ApplyDamage(500.0f);
    EXPECT_FLOAT_EQ(look.Damage(), 1.0f);
}

} // namespace
