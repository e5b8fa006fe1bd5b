#pragma once
// PoolObject: a pooled object that goes back to its pool when its node is deactivated. The way
// back is set at each pull and kept afterwards, so every later deactivation returns it again.

#include "game/core/EngineTypes.h"
#include "game/toolkit/IPoolable.h"

#include <functional>

namespace SO::ObjectPoolButBetter {

class PoolObject : public Component, public IPoolable<PoolObject> {
public:
    void Initialize(std::function<void(PoolObject&)> returnAction) override;
    /// Calls the way back with this object; nothing before the first pull.
    void ReturnToPool() override;

protected:
    void OnDisable() override;

private:
    std::function<void(PoolObject&)> returnToPool;
};

} // namespace SO::ObjectPoolButBetter
