#pragma once
// Whole-number text for the HUD: rounded half away from zero, no decimal separator
// (4.6 -> "5", 85.0 -> "85", 33.3 -> "33").

#include <string>

/// A value that rounds to zero shows as "0", never "-0": the wave countdown ends a little
/// below zero. NaN also shows as "0", so a ratio over a zero maximum never reaches the screen.
std::string FormatWhole(double value);

/// `part` of `whole` in whole percent, in double from the start: the float 1/200 is a hair
/// below 0.005, and its exact half, 0.5 %, would round down to "0". A whole of zero or less
/// shows "0".
std::string FormatPercent(double part, double whole);
