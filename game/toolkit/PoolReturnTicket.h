#pragma once
// PoolReturnTicket: stands in for a pooled instance in the engine's destroy queue. ScenePool
// adds one to an instance it is asked to release and destroys the ticket where the instance
// would have been destroyed; the ticket's destruction hands the instance back. Made in code only.

#include "game/core/EngineTypes.h"

class PoolReturnTicket : public Component {
protected:
    void OnDestroy() override;
};
