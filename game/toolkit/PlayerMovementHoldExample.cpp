/*
 * Each frame, applies the held horizontal drag to the node's position.
 */
#include "game/toolkit/PlayerMovementHoldExample.h"

#include "game/core/VeskUtility.h"

void PlayerMovementHoldExample::OnUpdate() {
    Node().SetPosition(VeskUtility::HoldToMoveHorizontalInput(Node(), -3.0f, 3.0f, 30.0f));
}
