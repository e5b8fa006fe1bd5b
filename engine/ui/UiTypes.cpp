#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace volley {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Button>("Button");
    registry.RegisterMethod<Button>("Click", &Button::Click);
}

} // namespace volley
