/*
 * Drives the leader from the joystick and reports when it stops and moves again. Each Move sets
 * the velocity and watches for a change between rest and motion; the first still step starts a
 * delayed notice, and renewed input raises the moving event and rearms it.
 */
#include "game/crowd/PlayerPawn.h"

#include "game/core/EventManager.h"

#include "engine/io/Log.h"

#include <cstdio>

void PlayerPawn::Describe(FieldVisitor& v) {
    v.Field("movementSpeed", movementSpeed);
    v.Field("movementStopNotifyDelay", movementStopNotifyDelay);
}

void PlayerPawn::Move() {
    const Vec2 j = JoystickInput();
    input = Vec3{j.x, 0.0f, j.y};
    rb->SetVelocity(Vec3{j.x * movementSpeed, 0.0f, j.y * movementSpeed});
    const bool still = input.SqrMagnitude() == 0.0f;
    // bDoOnce limits each standstill to one timer, though this branch is reached on every still
    // step.
    if (still && !movementStoppedRoutine && bDoOnce) {
        rb->SetVelocity(Vec3::Zero());
        bDoOnce = false;
        movementStoppedRoutine = StartRoutine(CO_MovementStoppedTimer());
    } else if (!still && movementStoppedRoutine) {
        // This is raised even if the pause was shorter than the delay, so listeners can get false
        // without a preceding true.
        EventManager::PlayerStopMoving(false);
        movementStoppedRoutine = RoutineHandle{}; // dropped, not stopped: the timer runs on
        bDoOnce = true;
    }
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
