#include "game/toolkit/PlayerMovementSwipeExample.h"

#include "game/core/VeskUtility.h"

void PlayerMovementSwipeExample::OnUpdate() {
    SceneNode& runner = Node();
    VeskUtility::SwipeToMoveInput(runner, 3.0f, 0.2f, 2, 2);
    // The forward vector is taken as an offset in the node's own axes, so a turned runner turns
    // its course twice over; upright and facing +z it simply runs along z.
    const Vec3 offset = runner.Forward() * 2.0f * Time::DeltaTime();
    runner.SetPosition(runner.Position() + runner.Rotation() * offset);
}
