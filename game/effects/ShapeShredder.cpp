/*
 * Deactivates the node that holds the entering collider, not its parent.
 */
#include "game/effects/ShapeShredder.h"

void ShapeShredder::OnTriggerEnter(volley::Collider& other) {
    other.Node().SetActive(false);
}
