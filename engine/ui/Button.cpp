/*
 * Turns pointer events and property changes into a tint on one graphic, and clicks into handler
 * calls. Setters and pointer handlers store their value, then call ApplyLook, which works the tint
 * out afresh from the current fields. `tinted` remembers which graphic holds that tint, so
 * ClearLook can undo it there after the target has changed.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace volley {

void Button::Describe(FieldVisitor& visitor) {
    visitor.Field("interactable", interactable);
    visitor.Field("targetGraphic", targetGraphic);
    visitor.Field("normalColor", normalColor);
    visitor.Field("pressedColor", pressedColor);
    visitor.Field("disabledColor", disabledColor);
    visitor.Field("onClick", onClick);
}

void Button::OnPointerDown(PointerEventData&) {
    // Recorded even while not interactable, so SetInteractable(true) during a press shows
    // pressedColor at once.
    bPressed = true;
    ApplyLook();
}

void Button::OnPointerUp(PointerEventData&) {
    bPressed = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::Click() {
    // The one gate for pointer clicks and direct calls, since OnPointerClick checks nothing
    // itself.
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
    onClickRuntime.Raise();
}

void Button::SetInteractable(bool value) {
    interactable = value;
    ApplyLook();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* target = targetGraphic.UnsafeGet()) return target;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(const Ref<Graphic>& value) {
    targetGraphic = value;
    ApplyLook();
}

void Button::SetNormalColor(Color value) {
    normalColor = value;
    ApplyLook();
}

void Button::SetPressedColor(Color value) {
    pressedColor = value;
    ApplyLook();
}

void Button::SetDisabledColor(Color value) {
    disabledColor = value;
    ApplyLook();
}

void Button::OnUpdate() {
    // A press the canvas dropped without an up (its canvas was disabled mid-press) must not
    // leave the button looking held.
    if (bPressed && !Engine::Current().GetInput().PointerHeld()) bPressed = false;
    ApplyLook(); // picks up fields loaded or set directly since the last frame
}

void Button::OnDisable() {
    // Dropped here so that a later OnEnable does not show pressedColor for an old press.
    bPressed = false;
    ClearLook();
}

void Button::ApplyLook() {
    if (!IsActiveAndEnabled()) return;
    Graphic* target = TargetGraphic();
    // Comes before the null check, so the former graphic goes back to white even when no target is
    // left.
    if (tinted.UnsafeGet() != target) ClearLook();
    if (!target) return;
    target->SetStateTint(!interactable ? disabledColor : (bPressed ? pressedColor : normalColor));
    tinted.Set(target);
}

void Button::ClearLook() {
    if (Graphic* former = tinted.UnsafeGet()) former->SetStateTint(Color::White());
    tinted.Reset();
}

} // namespace volley
