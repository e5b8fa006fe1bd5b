#pragma once
// volley-save: the save files of the game, from the command line. See docs/saves.md.

#include <ostream>
#include <string>
#include <vector>

/// Runs one command line (without the program name); returns the exit code: 0 done,
/// 1 failed (a rejected container, a file error, an unreadable pass-phrase setting), 2 usage.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
