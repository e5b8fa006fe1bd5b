/*
 * Raises the asset's signal, passing any handler error on to the caller.
 */
#include "game/toolkit/GameEventsSO.h"

void GameEventsSO::InvokeEvent() {
    GameEvent.RaiseAndRethrow();
}
