#include "engine/ui/Button.h"

#include "engine/data/FieldVisitor.h"

namespace volley {

void Button::Describe(FieldVisitor& visitor) {
    visitor.Field("interactable", interactable);
    visitor.Field("onClick", onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
    onClickRuntime.Raise();
}

} // namespace volley
