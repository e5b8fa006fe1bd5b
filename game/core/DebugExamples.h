#pragma once
// Shows how the log helpers read in code; writes nothing visible (the helpers are silent).

#include "game/core/EngineTypes.h"

class DebugExamples : public Component {
protected:
    void OnFirstFrame() override;
};
