#pragma once
// BaseGameEventSO<T>: the data-asset event of GameEventsSO with one payload value. A game
// derives a concrete asset per payload type and registers that; InvokeEvent may be overridden
// to log, filter or remember the value.

#include "game/core/EngineTypes.h"

#include "engine/data/DataAsset.h"

namespace Talvik::AssetEvents {

template <class T>
class BaseGameEventSO : public volley::DataAsset {
public:
    /// The asset's handlers. Listeners add and remove theirs here; assigning replaces the list.
    Signal<T> GameEvent;

    /// Calls every handler with `t`; a handler's error reaches the caller as for GameEventsSO.
    virtual void InvokeEvent(T t) { GameEvent.RaiseAndRethrow(t); }

protected:
    BaseGameEventSO() = default;
};

} // namespace Talvik::AssetEvents
