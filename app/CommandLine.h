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
    bool autoplayTapsNext = true;      // --no-next-tap: the autoplayer leaves the next-level button alone
    bool autoplayShop = false;         // --autoplay-shop: the autoplayer buys an upgrade at each win
    int speed = 1;                     // window: game frames played per frame drawn
    bool frameStats = false;           // window: print frames per second and CPU per frame at the end
    std::filesystem::path screenshot;  // PNG written when the run ends, or at --at
    std::optional<double> at;          // game time of the screenshot; the run ends there
    std::filesystem::path input;       // scripted pointer input for the run
    std::filesystem::path stateHashes; // headless: one hex state hash per frame written here
    std::filesystem::path record;      // headless: the autoplayer's pointer events, as an --input script
    std::string scene;                 // a demonstration scene to play instead of the game
    int screenWidth = 540;             // --screen: headless screen and screenshot, the window's first size
    int screenHeight = 960;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: print it with the usage and exit with code 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The usage text, listing the demonstration scenes found in `assetsDir`/scenes/demos.
std::string Usage(const std::filesystem::path& assetsDir = {});
/// Names of the demonstration scenes (file names without .json), sorted.
std::vector<std::string> DemoScenes(const std::filesystem::path& assetsDir);
/// The file of demonstration scene `name` under the assets folder.
std::filesystem::path DemoSceneFile(const std::string& name);
