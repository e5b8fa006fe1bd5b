#pragma once
// PlayerPawn: the crowd's leader. Moves at constant speed in the joystick's ground direction;
// standing still for movementStopNotifyDelay raises OnPlayerStopMoving(true), moving again
// raises it with false.

#include "game/crowd/Pawn.h"

class PlayerPawn : public Pawn {
public:
    void Describe(FieldVisitor& visitor) override;

    float movementSpeed = 10.0f;          // world units per second
    float movementStopNotifyDelay = 1.0f; // seconds of scaled time
    Vec3 input;

protected:
    void OnPhysicsStep() override { Move(); }
    void Move() override;

private:
    Routine CO_MovementStoppedTimer();

    RoutineHandle movementStoppedRoutine;
    bool bDoOnce = true;
};
