/*
 * Enters the UI components, and one method each of Button and TextLabel, in a registry under
 * string names.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace volley {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<TextLabel>("TextLabel");
    registry.RegisterMethod<Button>("Click", &Button::Click);
    // SetText only stores the string; the next Runs() call sees the difference and rebuilds, so no
    // refresh need follow.
    registry.RegisterMethod<TextLabel>("SetText", &TextLabel::SetText);
}

} // namespace volley
