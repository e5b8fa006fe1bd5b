#pragma once
// The launch velocity that carries a body from `from` through `target` under gravity.

#include "game/core/EngineTypes.h"

/// Velocity for a launch at `angleDegrees` of elevation under gravity of length `gravity`,
/// heading from `from` towards `target` horizontally. Always finite:
///   target below, straight down (no horizontal distance)   zero velocity: the body just drops
///   target on or above the line of the launch angle        the lowest-speed launch that still
///                                                          passes through the target (steeper)
/// A target with no horizontal offset has heading 0.
Vec3 BallisticLaunchVelocity(Vec3 from, Vec3 target, float angleDegrees, float gravity);
