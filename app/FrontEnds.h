#pragma once
// The two ways to run the game over the same engine.

#include "CommandLine.h"

/// Exit code of a run that stopped on unusable game data (a scene that cannot load, a broken
/// input script); 2 is a bad command line.
constexpr int EXIT_DATA_ERROR = 1;

/// Fixed frame step, no window; ends with EXIT_DATA_ERROR when a scene cannot load. Returns the process exit code.
int RunHeadless(const Options& options);
/// SDL window with mouse and touch; a scene that cannot load is shown on screen. Returns the process exit code.
int RunWindow(const Options& options);
