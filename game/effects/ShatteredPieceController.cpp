/*
 * Starts one delayed scale tween whose completion destroys the piece's node.
 */
#include "game/effects/ShatteredPieceController.h"

#include "engine/tween/Tween.h"

void ShatteredPieceController::OnFirstFrame() {
    // Held as a Ref because the node may be gone before the tween completes.
    const Ref<SceneNode> piece = &Node();
    volley::Tween::Scale(piece, Vec3::Zero(), SHRINK_DURATION).SetDelay(SHRINK_DELAY).OnComplete([piece] {
        if (piece) Engine::Current().Destroy(*piece);
    });
}
