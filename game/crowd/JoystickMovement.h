#pragma once
// JoystickMovement: the on-screen joystick that steers the crowd's leader. It gives a direction
// only, never a magnitude: any drag length moves the leader at full speed.
//
// Place it on a UI node under a Canvas that has a raycast-target Graphic (the touch area); its
// first child is the ring (`outerJoystick`, whose rectangle height and the first child's scale
// set the radius) and `innerJoystick` is the knob. A press anywhere on the touch area brings
// ring and knob under the finger; dragging moves the knob up to half the radius away; the
// release puts both back where the ring was at the start.
//
// Read the direction through VeskUtility::VeskJoystickInput(), which turns it by the camera.

#include "game/core/EngineTypes.h"

#include "engine/ui/PointerHandlers.h"

#include <string>

namespace Talvik::InputSystem {

class JoystickMovement : public Component,
                         public volley::IPointerDownHandler,
                         public volley::IDragHandler,
                         public volley::IPointerUpHandler {
public:
    void Describe(FieldVisitor& v) override;

    void OnPointerDown(volley::PointerEventData& eventData) override;
    void OnDrag(volley::PointerEventData& eventData) override;
    void OnPointerUp(volley::PointerEventData& eventData) override;

    /// True while the drag has a direction.
    bool IsMoving() const;

    /// The joystick input is read from: the first one created while none (alive) was set.
    static inline Ref<JoystickMovement> Instance;

    Ref<SceneNode> innerJoystick;
    Ref<SceneNode> outerJoystick;
    /// Unit direction of the drag in screen space (x right, y up), or (0, 0).
    Vec2 joystickVector;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    std::string description; // a note for the scene author only
    /// Screen pixels where the current touch began.
    Vec2 joystickTouchPos;
    /// The ring's anchored position at rest (canvas units), so it follows the layout.
    Vec2 joystickOriginalPos;
    /// Ring height in canvas units times its scale, halved: the knob stays within half of it.
    float joystickRadius = 0.0f;
};

} // namespace Talvik::InputSystem
