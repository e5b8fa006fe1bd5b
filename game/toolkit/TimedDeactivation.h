#pragma once
// TimedDeactivation: deactivates its node `seconds` of scaled time after each enable. On a
// pooled object that is its way back to the pool.

#include "game/core/EngineTypes.h"

class TimedDeactivation : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    Routine CO_Deactivate();

    float seconds = 1.0f;
};
