/*
 * Checks the crowd's pure calculations, the damped follow step and the crowd's box and helper
 * scale, without a scene.
 */
#include "support/EngineFixture.h"

#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"

namespace {

TEST(CrowdMathTest, DampedFollowMatchesTheWorkedStepAndNeverOvershoots) {
    Vec3 velocity;
    const Vec3 next = CrowdCharacter::DampedFollow({0, 0, 1}, {0, 0, 0}, velocity, 0.3f, 0.02f);
    EXPECT_NEAR(next.z, 0.99204f, 1e-5f);
    EXPECT_NEAR(velocity.z, -0.778f, 1e-3f);
    Vec3 position{0, 0, 1};
    // At 50 units per second a step of 0.02 s would cover the whole distance of 1, so undamped
    // motion would reach the target at once and pass it on the next step.
    velocity = Vec3{0, 0, -50}; // rushing at the target
    for (int i = 0; i < 200; ++i) {
        position = CrowdCharacter::DampedFollow(position, {0, 0, 0}, velocity, 0.3f, 0.02f);
        EXPECT_GE(position.z, 0.0f) << "step " << i;
    }
}

TEST(CrowdMathTest, CrowdBoxAndHelperScale) {
    const Vec3 one[] = {{2, 0, 3}};
    const volley::Box3 single = CrowdController::MeasureCrowd(one, 3.0f);
    EXPECT_EQ(single.center, (Vec3{2, 0, 3}));
    EXPECT_FLOAT_EQ(CrowdController::HelperScale(single, 0.0f), 4.5f);
    const Vec3 three[] = {{0, 0, 0}, {5, 0, 0}, {-5, 0, 4}};
    const volley::Box3 box = CrowdController::MeasureCrowd(three, 3.0f);
    EXPECT_FLOAT_EQ(box.Min().x, -5.0f);
    EXPECT_FLOAT_EQ(box.Max().x, 5.0f);
    // Only the first point gets the full 3 unit box, hence -1.5 here; the others just stretch it,
    // so x ends at 5 and not 6.5.
    EXPECT_FLOAT_EQ(box.Min().z, -1.5f);
    EXPECT_FLOAT_EQ(box.Max().z, 4.0f);
    EXPECT_FLOAT_EQ(CrowdController::HelperScale(box, 0.0f), 12.75f);
}

} // namespace
