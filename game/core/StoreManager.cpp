/*
 * Resets the node's transform through EventManager on every update.
 */
#include "game/core/StoreManager.h"

#include "game/core/EventManager.h"

void StoreManager::OnUpdate() {
    EventManager::ResetTransform(Node());
}
