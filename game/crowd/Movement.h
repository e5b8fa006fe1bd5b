#pragma once
// Movement: calls Move at each physics step while bCanMove. A stand-alone base.

#include "game/core/EngineTypes.h"

class Movement : public Component {
public:
    void Describe(FieldVisitor& visitor) override;
    virtual void Move() {}
    bool bCanMove = true;

protected:
    void OnPhysicsStep() override;
};
