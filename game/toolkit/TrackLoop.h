#pragma once
// Keeps a node that runs on its own along z within view: once past `endZ` it goes back by the
// track's length, keeping its overshoot, so it comes round again from `startZ`.

#include "game/core/EngineTypes.h"

class TrackLoop : public Component {
public:
    void Describe(FieldVisitor& v) override;

    float startZ = -5.0f;
    float endZ = 15.0f;

protected:
    void OnUpdate() override;
};
