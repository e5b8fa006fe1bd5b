#pragma once
// The two ways to run the game over the same engine.

#include "CommandLine.h"

/// Fixed frame step, no window. Returns the process exit code.
int RunHeadless(const Options& options);
/// SDL window with mouse and touch. Returns the process exit code.
int RunWindow(const Options& options);
