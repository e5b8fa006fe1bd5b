#include "game/crowd/PlayerPawn.h"

#include "game/core/EventManager.h"
#include "game/core/VeskUtility.h"

#include "engine/io/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void PlayerPawn::Describe(FieldVisitor& v) {
    v.Field("movementSpeed", movementSpeed, Range{0.0f, 1000.0f});
    v.Field("movementStopNotifyDelay", movementStopNotifyDelay, Range{0.0f, 3600.0f});
    v.Field("fieldMin", fieldMin);
    v.Field("fieldMax", fieldMax);
    if (!(fieldMin.x < fieldMax.x && fieldMin.y < fieldMax.y))
        v.Refuse("fieldMax", "must be above fieldMin in both x and z");
    v.Field("hudCanvas", hudCanvas);
    v.Field("topHudHeight", topHudHeight);
    if (!(topHudHeight >= 0.0f) || !std::isfinite(topHudHeight)) v.Refuse("topHudHeight", "must be a height of 0 or more");
    v.Field("characterRadius", characterRadius);
    if (!(characterRadius >= 0.0f) || !std::isfinite(characterRadius)) v.Refuse("characterRadius", "must be a length of 0 or more");
    v.Field("characterHeight", characterHeight);
    if (!(characterHeight >= 0.0f) || !std::isfinite(characterHeight)) v.Refuse("characterHeight", "must be a height of 0 or more");
}

void PlayerPawn::Move() {
    const Vec2 j = JoystickInput();
    input = Vec3{j.x, 0.0f, j.y};
    rb->SetVelocity(KeptOnField(Vec3{j.x * movementSpeed, 0.0f, j.y * movementSpeed}));
    const bool still = input.SqrMagnitude() == 0.0f;
    if (still && !movementStoppedRoutine && bDoOnce) {
        rb->SetVelocity(Vec3::Zero());
        bDoOnce = false;
        movementStoppedRoutine = StartRoutine(CO_MovementStoppedTimer());
    } else if (!still && movementStoppedRoutine) {
        EventManager::PlayerStopMoving(false);
        movementStoppedRoutine = RoutineHandle{}; // dropped, not stopped: the timer runs on
        bDoOnce = true;
    }
}

Vec3 PlayerPawn::KeptOnField(Vec3 velocity) {
    const float dt = Time::DeltaTime();
    if (!(dt > 0.0f)) return velocity;
    const Vec3 at = Node().Position();
    const Vec3 next = at + velocity * dt;
    const Vec3 kept = ClampToField(next);
    if (Vec3::ExactlyEquals(kept, next)) return velocity;
    // Never faster than asked: off the field (the window was made smaller) the leader walks
    // back at its own speed rather than jumping.
    return Vec3::ClampMagnitude((kept - at) / dt, movementSpeed);
}

Vec3 PlayerPawn::ClampToField(Vec3 position) {
    const Vec2 kept = Field().Clamp(Vec2{position.x, position.z});
    return Vec3{kept.x, position.y, kept.y};
}

const FieldBounds& PlayerPawn::Field() {
    const volley::Input& screen = Engine::Current().GetInput();
    volley::Camera* camera = VeskUtility::Camera();
    FieldKey key;
    key.screenWidth = screen.ScreenWidth();
    key.screenHeight = screen.ScreenHeight();
    key.camera = camera;
    if (camera) {
        key.eye = camera->Node().Position();
        key.rotation = camera->Node().Rotation();
        key.fieldOfView = camera->FieldOfView();
    }
    key.hudPixels = hudCanvas ? topHudHeight * hudCanvas->ScaleFactor() : 0.0f;
    key.groundY = Node().Position().y;
    if (bFieldMade && key == fieldKey) return field;
    fieldKey = key;
    bFieldMade = true;
    field = FieldBounds(fieldMin, fieldMax);
    const float width = static_cast<float>(key.screenWidth);
    const float visibleTop = static_cast<float>(key.screenHeight) - key.hudPixels;
    if (!camera || !(width > 0.0f) || !(visibleTop > 0.0f)) return field;
    FieldView view;
    view.eye = key.eye;
    const Vec2 screenCorners[4] = {{0.0f, 0.0f}, {width, 0.0f}, {width, visibleTop}, {0.0f, visibleTop}};
    for (size_t i = 0; i < 4; ++i) view.corners[i] = camera->ScreenPointToRay(screenCorners[i]).direction;
    field.CutToView(view, key.groundY, characterRadius, characterHeight);
    return field;
}

Routine PlayerPawn::CO_MovementStoppedTimer() {
    co_await WaitForSeconds{movementStopNotifyDelay};
    // The leader may have set off again during the wait, so the input is checked once more.
    if (input.SqrMagnitude() == 0.0f) {
        EventManager::PlayerStopMoving(true);
        volley::Log::Info("Player Stopped");
        if (volley::Log::IsVerbose()) {
            // Where the drags took the crowd, for the browser tests that read the log.
            const Vec3 at = Node().Position();
            char line[64];
            std::snprintf(line, sizeof line, "leader stopped at x %.2f z %.2f", static_cast<double>(at.x), static_cast<double>(at.z));
            volley::Log::Verbose(line);
        }
    }
}
