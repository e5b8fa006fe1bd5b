#pragma once
// Button: a clickable UI element. Two kinds of click handlers, kept apart: the calls wired in the
// data files (`onClick`) and handlers added at run time (`OnClick`). Clearing the run-time
// handlers leaves the wired ones in place. The canvas clicks it when a press goes down and up
// over it (it needs a Graphic with raycastTarget on its node or below to be hit).
//
// Looks: the button tints its target graphic (the Graphic on its own node unless
// `targetGraphic` names another) through the graphic's state tint, so the colour that game
// code sets is left alone:
//   disabledColor   while not interactable, whatever the pointer does
//   pressedColor    while a press that began on the button is held, wherever the pointer is
//   normalColor     otherwise
// A button that is disabled or destroyed gives its graphic back untinted.

#include "engine/data/PersistentCall.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signal/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace volley {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static constexpr Color DEFAULT_PRESSED_COLOR{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color DEFAULT_DISABLED_COLOR{0.78f, 0.78f, 0.78f, 0.5f};

    void Describe(FieldVisitor& visitor) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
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
    /// The disabled look follows at once.
    void SetInteractable(bool value);
    /// Held down by a press that began on it.
    bool IsPressed() const { return bPressed; }

    /// The graphic the looks tint: `targetGraphic`, or the Graphic on this node when empty.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(const Ref<Graphic>& value);
    Color NormalColor() const { return normalColor; }
    void SetNormalColor(Color value);
    Color PressedColor() const { return pressedColor; }
    void SetPressedColor(Color value);
    Color DisabledColor() const { return disabledColor; }
    void SetDisabledColor(Color value);

protected:
    void OnEnable() override { ApplyLook(); }
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// Tints the target for the current state; gives a former target back untinted.
    void ApplyLook();
    void ClearLook();

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = DEFAULT_PRESSED_COLOR;
    Color disabledColor = DEFAULT_DISABLED_COLOR;
    PersistentCalls onClick;
    Signal<> onClickRuntime;

    bool bPressed = false;
    Ref<Graphic> tinted; // the graphic the last look went to
};

} // namespace volley
