#pragma once
// PlayerPawn: the crowd's leader. Moves at constant speed in the joystick's ground direction;
// standing still for movementStopNotifyDelay raises OnPlayerStopMoving(true), moving again
// raises it with false.
//
// The leader and the archers following it stay on the field: the level's rectangle
// (fieldMin..fieldMax), cut down to what the main camera shows at the current screen size below
// the top HUD, a character's size in from the edges. A move into an edge keeps its part along
// the edge. The field is worked out again when the screen size, the camera or the HUD's scale
// changes.

#include "game/crowd/FieldBounds.h"
#include "game/crowd/Pawn.h"

#include "engine/ui/Canvas.h"

class PlayerPawn : public Pawn {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The nearest point to `position` where a member of the crowd stays on the field; the
    /// height is kept. Cheap when nothing changed since the last call.
    Vec3 ClampToField(Vec3 position);
    /// The field for the current screen, camera and HUD.
    const FieldBounds& Field();

    float movementSpeed = 10.0f;          // world units per second
    float movementStopNotifyDelay = 1.0f; // seconds of scaled time
    Vec3 input;

protected:
    void OnPhysicsStep() override { Move(); }
    void Move() override;

private:
    Routine CO_MovementStoppedTimer();
    /// `velocity` for this physics step, shortened so the step ends on the field.
    Vec3 KeptOnField(Vec3 velocity);

    // The level's own field, world (x, z): where the wall hides no one, short of the gates.
    Vec2 fieldMin{-12.5f, -7.5f};
    Vec2 fieldMax{12.5f, 20.0f};
    Ref<volley::Canvas> hudCanvas;  // the top HUD's canvas; none: no HUD to keep clear of
    float topHudHeight = 400.0f;    // hudCanvas units down from the screen's top
    float characterRadius = 1.0f;   // world units kept from the screen's sides: body and bow
    float characterHeight = 4.0f;   // world units above the ground kept in view: body, health bar, head count

    RoutineHandle movementStoppedRoutine;
    bool bDoOnce = true;

    // What the field was worked out from; any change and it is worked out again.
    struct FieldKey {
        int screenWidth = -1, screenHeight = -1;
        const void* camera = nullptr;
        Vec3 eye;
        Quat rotation;
        float fieldOfView = 0.0f, hudPixels = 0.0f, groundY = 0.0f;
        bool operator==(const FieldKey& other) const {
            return screenWidth == other.screenWidth && screenHeight == other.screenHeight && camera == other.camera &&
                   Vec3::ExactlyEquals(eye, other.eye) && Quat::ExactlyEquals(rotation, other.rotation) &&
                   fieldOfView == other.fieldOfView && hudPixels == other.hudPixels && groundY == other.groundY;
        }
    };
    FieldKey fieldKey;
    bool bFieldMade = false;
    FieldBounds field{fieldMin, fieldMax};
};
