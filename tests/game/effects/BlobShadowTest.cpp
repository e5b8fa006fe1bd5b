/*
 * Checks how the size and opacity of a blob shadow follow the height of its owner above the
 * ground.
 */
#include "support/EngineFixture.h"
#include "support/IgnoringFieldVisitor.h"

#include "game/effects/BlobShadow.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(BlobShadowTest, TheDiscShrinksAndFadesWithHeightAndVanishesAtTheFadeHeight) {
    const BlobShadow shadow; // radius 0.5, fade height 6
    const BlobShadow::Footprint ground = shadow.At(0.0f);
    EXPECT_FLOAT_EQ(ground.radius, 0.5f);
    EXPECT_GT(ground.alpha, 0.0f);
    BlobShadow::Footprint previous = ground;
    for (const float height : {0.5f, 2.0f, 4.0f, 5.9f}) {
        const BlobShadow::Footprint now = shadow.At(height);
        EXPECT_LT(now.radius, previous.radius) << height;
        EXPECT_LT(now.alpha, previous.alpha) << height;
        EXPECT_GE(now.radius, 0.25f) << "never below half size";
        previous = now;
    }
    // From the fade height upwards, far below the ground and for NaN the alpha is exactly zero,
    // while a dip of 0.01 counts as standing on the ground.
    for (const float height : {6.0f, 100.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(shadow.At(height).alpha, 0.0f) << height;
    EXPECT_EQ(shadow.At(-0.01f).alpha, ground.alpha) << "feet a hair under the ground still cast one";
}

} // namespace
