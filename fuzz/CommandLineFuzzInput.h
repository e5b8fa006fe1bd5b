#pragma once
// What one fuzz input means for the command lines of `volley` and `volley-save`, shared by the
// libFuzzer targets (cli_fuzz.cpp, savecli_fuzz.cpp) and the corpus replay in the unit tests:
// the input is the argument list, one argument per line (FuzzArgs.h). Only the parsers run;
// nothing is started and no file is touched.
//
// An accepted `volley` line must hold only values the game can use, and must read back the
// same when written out again; an accepted `volley-save` line names a command with its count
// of arguments.

#include "fuzz/FuzzArgs.h"

#include "CommandLine.h"
#include "savetool/SaveTool.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace clifuzz {

inline std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

/// The options written out as a command line.
inline std::vector<std::string> ToArgs(const Options& o) {
    std::vector<std::string> args;
    if (o.headless) args.push_back("--headless");
    if (o.autoplay) args.push_back("--autoplay");
    if (o.verbose) args.push_back("--verbose");
    if (o.help) args.push_back("--help");
    if (o.seconds) args.insert(args.end(), {"--seconds", Number(*o.seconds)});
    if (!o.dataDir.empty()) args.insert(args.end(), {"--data-dir", o.dataDir.string()});
    if (!o.assetsDir.empty()) args.insert(args.end(), {"--assets", o.assetsDir.string()});
    if (o.level) args.insert(args.end(), {"--level", std::to_string(*o.level)});
    args.insert(args.end(), {"--seed", std::to_string(o.seed)});
    if (!o.screenshot.empty()) args.insert(args.end(), {"--screenshot", o.screenshot.string()});
    if (o.at) args.insert(args.end(), {"--at", Number(*o.at)});
    if (!o.input.empty()) args.insert(args.end(), {"--input", o.input.string()});
    if (!o.scene.empty()) args.insert(args.end(), {"--scene", o.scene});
    return args;
}

inline bool Same(const Options& a, const Options& b) {
    return a.headless == b.headless && a.seconds == b.seconds && a.dataDir == b.dataDir && a.assetsDir == b.assetsDir &&
           a.level == b.level && a.seed == b.seed && a.verbose == b.verbose && a.autoplay == b.autoplay &&
           a.screenshot == b.screenshot && a.at == b.at && a.input == b.input && a.scene == b.scene && a.help == b.help;
}

inline bool IsTime(const std::optional<double>& value) {
    return !value || (std::isfinite(*value) && *value >= 0.0);
}

inline std::string CheckGame(std::span<const uint8_t> data) {
    try {
        const ParseResult parsed = ParseCommandLine(fuzzargs::Split(data));
        if (!parsed.error.empty()) return "";
        const Options& o = parsed.options;
        if (!IsTime(o.seconds) || !IsTime(o.at)) return "a time that is not a finite number of seconds from 0";
        if (o.at && o.screenshot.empty()) return "--at without --screenshot";
        if (o.scene.size() > 64) return "a scene name longer than 64 characters";
        for (char c : o.scene)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return "a scene name that is not plain";
        const ParseResult again = ParseCommandLine(ToArgs(o));
        if (!again.error.empty()) return "the options written out are refused: " + again.error;
        if (!Same(o, again.options)) return "the options written out read back different";
    } catch (const std::exception& error) {
        return std::string("the parser threw: ") + error.what();
    }
    return "";
}

inline std::string CheckSaveTool(std::span<const uint8_t> data) {
    try {
        const SaveToolCommand parsed = ParseSaveToolCommandLine(fuzzargs::Split(data));
        if (parsed.bHelp || !parsed.error.empty()) return "";
        if (parsed.dataDir && parsed.dataDir->empty()) return "an empty data folder was accepted";
        if (parsed.words.empty()) return "no command was accepted";
        const std::string& command = parsed.words[0];
        const size_t wanted = command == "name" || command == "show" ? 2 : command == "encrypt" || command == "decrypt" ? 3 : 0;
        if (wanted == 0) return "an unknown command was accepted";
        if (parsed.words.size() != wanted) return "a command with the wrong count of arguments was accepted";
    } catch (const std::exception& error) {
        return std::string("the parser threw: ") + error.what();
    }
    return "";
}

} // namespace clifuzz
