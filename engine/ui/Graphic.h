#pragma once
// Graphic: the base of every visible UI element (Image, TextLabel). A graphic with
// raycastTarget set is what the pointer hits; the hit then bubbles up to the nearest node
// with a handler (see Canvas.h).

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace volley {

class Graphic : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Tint of the element, alpha included.
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    /// What the renderer draws: the colour times the state tint that a Button sets on its
    /// target graphic (normal, pressed, disabled). Never changes the colour itself.
    Color DrawColor() const { return color * stateTint; }
    Color StateTint() const { return stateTint; }
    void SetStateTint(Color value) { stateTint = value; }
    /// Whether the pointer can hit this element.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

protected:
    explicit Graphic(bool defaultRaycastTarget) : raycastTarget(defaultRaycastTarget) {}

    Color color = Color::White();
    Color stateTint = Color::White();
    bool raycastTarget;
};

} // namespace volley
