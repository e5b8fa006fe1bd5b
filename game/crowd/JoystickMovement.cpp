#include "game/crowd/JoystickMovement.h"

#include "engine/core/Engine.h"
#include "engine/io/Log.h"
#include "engine/ui/RectTransform.h"

#include <cstdio>

#include <cmath>
#include <stdexcept>

namespace Talvik::InputSystem {

void JoystickMovement::Describe(FieldVisitor& v) {
    v.Field("innerJoystick", innerJoystick);
    v.Field("outerJoystick", outerJoystick);
    v.Field("joystickVector", joystickVector);
    v.Field("description", description);
}

void JoystickMovement::OnCreate() {
    // An empty Ref also covers a previous joystick that has been destroyed.
    if (!Instance) Instance = this;
}

void JoystickMovement::OnDestroy() {
    // Only the registered joystick clears the slot, so destroying a spare one leaves the input
    // working.
    if (Instance == this) Instance = nullptr;
}

void JoystickMovement::OnFirstFrame() {
    volley::RectTransform* ring = outerJoystick->GetComponent<volley::RectTransform>();
    if (!ring) throw std::logic_error("the joystick ring " + outerJoystick->Path() + " has no RectTransform");
    joystickOriginalPos = ring->AnchoredPosition();
    joystickRadius = ring->LocalRect().height * Node().Child(0).LocalScale().x * 0.5f;
}

void JoystickMovement::OnPointerDown(volley::PointerEventData& eventData) {
    const Vec3 at{eventData.position.x, eventData.position.y, 0.0f};
    innerJoystick->SetPosition(at);
    outerJoystick->SetPosition(at);
    joystickTouchPos = eventData.position;
}

void JoystickMovement::OnDrag(volley::PointerEventData& eventData) {
    const Vec2 offset = eventData.position - joystickTouchPos;
    const float length = offset.Length();
    // Tiny drags count as no direction, which avoids dividing by zero. With a limit of 75, a drag
    // of (90, 120) has length 150 and direction (0.6, 0.8), and the knob stops at (45, 60) from
    // the touch.
    joystickVector = length > 0.00001f ? offset / length : Vec2::Zero();
    const float limit = joystickRadius * 0.5f;
    const Vec2 knob = joystickTouchPos + joystickVector * (length < limit ? length : limit);
    innerJoystick->SetPosition(Vec3{knob.x, knob.y, 0.0f});
}

void JoystickMovement::OnPointerUp(volley::PointerEventData&) {
    joystickVector = Vec2::Zero();
    // Back in layout terms: the screen may have turned or been resized since the first frame.
    outerJoystick->GetComponent<volley::RectTransform>()->SetAnchoredPosition(joystickOriginalPos);
    innerJoystick->SetPosition(outerJoystick->Position());
    if (volley::Log::IsVerbose()) {
        // Where the ring came to rest, as a share of the screen, for the browser tests.
        const volley::Input& screen = Engine::Current().GetInput();
        const Vec2 at = outerJoystick->GetComponent<volley::RectTransform>()->ScreenRect().Center();
        char line[80];
        std::snprintf(line, sizeof line, "joystick at rest at %.3f %.3f of the screen",
                      static_cast<double>(at.x / static_cast<float>(screen.ScreenWidth())),
                      static_cast<double>(at.y / static_cast<float>(screen.ScreenHeight())));
        volley::Log::Verbose(line);
    }
}

bool JoystickMovement::IsMoving() const {
    // Absolute values keep opposite signs from cancelling, as in (0.7, -0.7).
    return std::fabs(joystickVector.x) + std::fabs(joystickVector.y) != 0.0f;
}

} // namespace Talvik::InputSystem
