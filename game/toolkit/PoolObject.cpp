#include "game/toolkit/PoolObject.h"

namespace SO::ObjectPoolButBetter {

void PoolObject::Initialize(std::function<void(PoolObject&)> returnAction) {
    returnToPool = std::move(returnAction);
}

void PoolObject::ReturnToPool() {
    if (!returnToPool) return;
    // A copy: the way back may pull this object again and so replace the callback mid-call.
    const std::function<void(PoolObject&)> action = returnToPool;
    action(*this);
}

void PoolObject::OnDisable() {
    // Only a deactivated node goes back. A node being destroyed (alone or with its scene) still
    // reads active here, and a pool must never stack what is about to be freed.
    if (!Node().ActiveInHierarchy()) ReturnToPool();
}

} // namespace SO::ObjectPoolButBetter
