/*
 * Its destruction is the moment ScenePool may take the instance back.
 */
#include "game/toolkit/PoolReturnTicket.h"

#include "game/toolkit/ScenePool.h"

void PoolReturnTicket::OnDestroy() {
    ScenePool::ReturnFrom(*this);
}
