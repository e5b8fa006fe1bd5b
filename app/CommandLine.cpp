#include "CommandLine.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace {

/// A scene name is a plain file name: it can never leave the demos folder.
bool IsPlainName(const std::string& name) {
    // Dots and slashes fail the character test below, so "boss-2" passes while "../boss" and
    // "boss.json" do not. The cast to unsigned char there is needed because isalnum is undefined
    // for negative values.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Accepts text only if all of it is a number within low and high, both included; out is left alone
// on failure. "12x" stops strtoll at the x, so *end is not the terminator and the text is refused.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno but never clears it, so an older error would
    // otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// Longer runs would overflow the frame count the runners turn seconds into.
constexpr double MAX_SECONDS = 1e9;
// Each drawn frame then costs that many game frames: beyond this a slow device falls behind.
constexpr long long MAX_SPEED = 8;
// A screenshot of that size is 256 MB of pixels.
constexpr long long MAX_SCREEN_SIDE = 8192;

/// "WxH", both whole numbers from 1 to MAX_SCREEN_SIDE.
bool ParseScreen(const std::string& text, int& outWidth, int& outHeight) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long width = 0, height = 0;
    if (!ParseInt(text.substr(0, x), 1, MAX_SCREEN_SIDE, width) || !ParseInt(text.substr(x + 1), 1, MAX_SCREEN_SIDE, height))
        return false;
    outWidth = static_cast<int>(width);
    outHeight = static_cast<int>(height);
    return true;
}

// Works like ParseInt but takes fractions and exponents, so "1e3" gives 1000. strtod also reads
// "nan" and "inf" as valid numbers, and a NaN would slip past both range comparisons, hence the
// isfinite test.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > MAX_SECONDS) return false;
    out = value;
    return true;
}

} // namespace

std::vector<std::string> DemoScenes(const std::filesystem::path& assetsDir) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "scenes" / "demos", error))
        if (entry.path().extension() == ".json" && IsPlainName(entry.path().stem().string()))
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the help text the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// The path is relative and starts below the assets folder, unlike the one DemoScenes searches. The
// name is not checked here, so it should have passed IsPlainName first.
std::filesystem::path DemoSceneFile(const std::string& name) {
    return std::filesystem::path("scenes") / "demos" / (name + ".json");
}

std::string Usage(const std::filesystem::path& assetsDir) {
    std::string text = "usage: volley [options]\n"
           "  --headless        run without a window on a fixed frame step\n"
           "  --seconds S       stop after S seconds since start, paused time included (default: run until interrupted)\n"
           "  --data-dir DIR    preferences and saves (default: $XDG_DATA_HOME/volley, else ~/.local/share/volley)\n"
           "  --assets DIR      game data folder (default: $VOLLEY_ASSETS, else the one the game was built with)\n"
           "  --level N         store N (1 or more) as the current level before starting\n"
           "  --seed N          seed of the shared random source (default 1)\n"
           "  --screenshot FILE write a PNG of the last frame when the run ends\n"
           "  --at S            with --screenshot: take it S seconds after start (paused time included) and stop there\n"
           "  --screen WxH      the screen's size in pixels (default 540x960): headless runs and their screenshots, the window's first size\n"
           "  --input FILE      play a scripted pointer timeline (see the README)\n"
           "  --state-hashes FILE  headless: write a hash of the game state after every frame, one per line\n"
           "  --record FILE     headless, with --autoplay: write its pointer events as an --input script\n"
           "  --autoplay        let the game play itself through the joystick\n"
           "  --no-next-tap     window, with --autoplay: wait on the win screen for the next-level button to be pressed\n"
           "  --autoplay-shop   with --autoplay: at each win, buy the cheapest upgrade the coins pay for, then go on\n"
           "  --speed N         window: play N frames (1 to 8) for each one drawn, for quick tests in the browser\n"
           "  --frame-stats     window: print frames per second and CPU time per frame when the run ends\n"
           "  --verbose         also log engine events\n"
           "  --scene NAME      play a demonstration scene instead of the game\n"
           "  --help            show this text\n";
    const std::vector<std::string> demos = assetsDir.empty() ? std::vector<std::string>{} : DemoScenes(assetsDir);
    if (!demos.empty()) {
        text += "demonstration scenes:";
        for (const std::string& name : demos) text += " " + name;
        text += "\n";
    }
    return text;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A value that names a file: never empty.
        auto file = [&](std::filesystem::path& out) {
            std::string name;
            if (!value(name)) return false;
            if (name.empty()) {
                result.error = arg + " needs a file";
                return false;
            }
            out = name;
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--no-next-tap") {
            o.autoplayTapsNext = false;
        } else if (arg == "--autoplay-shop") {
            o.autoplayShop = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--scene") {
            if (!value(text)) return result;
            if (!IsPlainName(text)) {
                result.error = "--scene needs the name of a demonstration scene (letters, digits, - and _), not \"" + text + "\"";
                return result;
            }
            o.scene = text;
        } else if (arg == "--seconds") {
            if (!value(text)) return result;
            double seconds = 0;
            if (!ParseSeconds(text, seconds)) {
                result.error = "--seconds needs a number of seconds from 0 to 1e9, not \"" + text + "\"";
                return result;
            }
            o.seconds = seconds;
        } else if (arg == "--level") {
            if (!value(text)) return result;
            long long level = 0;
            // Levels count from 1: a lower one would be stored and then read as level 1.
            if (!ParseInt(text, 1, INT_MAX, level)) {
                result.error = "--level needs a whole number, 1 or more, not \"" + text + "\"";
                return result;
            }
            o.level = static_cast<int>(level);
        } else if (arg == "--speed") {
            if (!value(text)) return result;
            long long speed = 0;
            if (!ParseInt(text, 1, MAX_SPEED, speed)) {
                result.error = "--speed needs a whole number from 1 to " + std::to_string(MAX_SPEED) + ", not \"" + text + "\"";
                return result;
            }
            o.speed = static_cast<int>(speed);
        } else if (arg == "--seed") {
            if (!value(text)) return result;
            long long seed = 0;
            if (!ParseInt(text, 0, LLONG_MAX, seed)) {
                result.error = "--seed needs a whole number, 0 or more, not \"" + text + "\"";
                return result;
            }
            o.seed = static_cast<uint64_t>(seed);
        } else if (arg == "--data-dir") {
            if (!value(text)) return result;
            if (text.empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            o.dataDir = text;
        } else if (arg == "--assets") {
            if (!value(text)) return result;
            // Empty would quietly mean the default folder.
            if (text.empty()) {
                result.error = "--assets needs a folder";
                return result;
            }
            o.assetsDir = text;
        } else if (arg == "--at") {
            if (!value(text)) return result;
            double at = 0;
            if (!ParseSeconds(text, at)) {
                result.error = "--at needs a time in seconds from 0 to 1e9, not \"" + text + "\"";
                return result;
            }
            o.at = at;
        } else if (arg == "--screen") {
            if (!value(text)) return result;
            if (!ParseScreen(text, o.screenWidth, o.screenHeight)) {
                result.error = "--screen needs a size WxH in pixels, each from 1 to " + std::to_string(MAX_SCREEN_SIDE) + ", not \"" + text + "\"";
                return result;
            }
        } else if (arg == "--input") {
            if (!file(o.input)) return result;
        } else if (arg == "--state-hashes") {
            if (!file(o.stateHashes)) return result;
        } else if (arg == "--record") {
            if (!file(o.record)) return result;
        } else if (arg == "--screenshot") {
            if (!file(o.screenshot)) return result;
        } else {
            result.error = "unknown option \"" + arg + "\"";
            return result;
        }
    }
    if (o.at && o.screenshot.empty()) result.error = "--at needs --screenshot FILE";
    if (!o.record.empty() && !o.autoplay) result.error = "--record needs --autoplay";
    if (!o.autoplayTapsNext && !o.autoplay) result.error = "--no-next-tap needs --autoplay";
    if (o.autoplayShop && !o.autoplay) result.error = "--autoplay-shop needs --autoplay";
    return result;
}
