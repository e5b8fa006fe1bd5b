#pragma once
// Whole-number text for the HUD: rounded half away from zero, no decimal separator
// (4.6 -> "5", 85.0 -> "85", 33.3 -> "33").

#include <string>

/// A value that rounds to zero shows as "0", never "-0": the wave countdown ends a little
/// below zero. NaN also shows as "0", so a ratio over a zero maximum never reaches the screen.
std::string FormatWhole(double value);
