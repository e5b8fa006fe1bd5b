#pragma once
// Stand-in the scenes carry for a system that is not built; does nothing.

#include "game/core/EngineTypes.h"

class CameraManager : public Component {};
