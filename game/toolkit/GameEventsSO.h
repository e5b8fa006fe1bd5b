#pragma once
// GameEventsSO: an event without payload kept in a data asset, so that scene objects can raise
// it and listen to it without knowing each other. Any number of components refer to the same
// asset by name:
//
//   assets/data/events/BoxPressed.json     {"type": "GameEventsSO"}
//   {"type": "ClickMe", "OnVeskUp": "events/BoxPressed"}
//
// The asset outlives every scene, so a listener removes its handler when it is disabled.
// These events are apart from the game's event bus and carry none of its events.

#include "game/core/EngineTypes.h"

#include "engine/data/DataAsset.h"

class GameEventsSO : public volley::DataAsset {
public:
    /// The asset's handlers. Listeners add and remove theirs here; assigning replaces the list.
    Signal<> GameEvent;

    /// Calls every handler in the order they were added. A handler's error is thrown on to the
    /// raiser once all have run (Signal::RaiseAndRethrow), so the raising callback ends there.
    void InvokeEvent();
};
