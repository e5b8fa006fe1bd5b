#pragma once
// Button: a clickable UI element. Two kinds of click handlers, kept apart: the calls wired in the
// data files (`onClick`) and handlers added at run time (`OnClick`). Clearing the run-time
// handlers leaves the wired ones in place. The canvas clicks it when a press goes down and up
// over it (it needs a Graphic with raycastTarget on its node or below to be hit).

#include "engine/data/PersistentCall.h"
#include "engine/scene/Component.h"
#include "engine/signal/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace volley {

class Button : public Component, public IPointerClickHandler {
public:
    void Describe(FieldVisitor& visitor) override;
    void OnPointerClick(PointerEventData& eventData) override;

    /// Runs the wired calls, then the run-time handlers. Does nothing while not interactable
    /// or not active.
    void Click();

    /// Run-time click handlers.
    Signal<>& OnClick() { return onClickRuntime; }
    /// Removes every run-time handler; wired calls stay.
    void RemoveAllListeners() { onClickRuntime.Clear(); }
    const PersistentCalls& WiredCalls() const { return onClick; }

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

private:
    bool interactable = true;
    PersistentCalls onClick;
    Signal<> onClickRuntime;
};

} // namespace volley
