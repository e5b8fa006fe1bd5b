#pragma once
// volley-save: the save files of the game, from the command line. See docs/saves.md.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// A command line read but not yet run.
struct SaveToolCommand {
    bool bHelp = false;
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> words; // the command and its arguments, counts checked
    std::string error;              // non-empty: a usage error (exit code 2)
};

/// Reads a command line (without the program name); touches nothing.
SaveToolCommand ParseSaveToolCommandLine(const std::vector<std::string>& args);

/// Runs one command line (without the program name); returns the exit code: 0 done,
/// 1 failed (a rejected container, a file error, an unreadable pass-phrase setting), 2 usage.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
