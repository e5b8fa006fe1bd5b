#pragma once
// The game's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<double> seconds;     // stop after this much game time; none: run until interrupted
    std::filesystem::path dataDir;     // empty: the per-user default
    std::filesystem::path assetsDir;   // empty: the build's assets folder
    std::optional<int> level;          // stored as the current level before starting
    uint64_t seed = 1;
    bool verbose = false;
    bool autoplay = false;             // a finger on the joystick, played by the game itself
    std::filesystem::path screenshot;  // PNG written when the run ends, or at --at
    std::optional<double> at;          // game time of the screenshot; the run ends there
    std::filesystem::path input;       // scripted pointer input for the run
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: print it with the usage and exit with code 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();
