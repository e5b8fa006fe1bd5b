#pragma once

#include <string_view>

#include "engine/io/LogSink.h"

namespace volley {

/// The process-wide log. Messages go to standard error as "[info] text", "[warning] text" or
/// "[error] text" (each line of a text of several lines tagged alike), and whole to every
/// registered sink. One thread only, like the rest of the game.
class Log {
public:
    Log() = delete;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    /// Engine chatter (loads, scene changes, ...): an info line, written only while verbose is on.
    static void Verbose(std::string_view text);
    static void Write(LogChannel channel, std::string_view text);

    /// Off by default.
    static void SetVerbose(bool enabled);
    static bool IsVerbose();

    /// Standard error output; on by default. Sinks receive lines either way.
    static void SetStderr(bool enabled);
    static bool IsStderrEnabled();

    /// Adds a sink that receives every later line; adding one already present does nothing.
    /// The sink must be removed before it is destroyed.
    static void AddSink(LogSink* sink);
    /// Safe to call from inside a sink's Write; unknown sinks are ignored.
    static void RemoveSink(LogSink* sink);

    /// "info", "warning" or "error".
    static std::string_view ChannelName(LogChannel channel);
};

} // namespace volley
