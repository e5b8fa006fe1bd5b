#pragma once

#include <string_view>

namespace volley {

enum class LogChannel { LC_Info, LC_Warning, LC_Error };

/// Receives every log line. Register with Log::AddSink and unregister before destruction;
/// Log holds the pointer, not the sink.
class LogSink {
public:
    virtual ~LogSink() = default;
    /// One line of text, without a trailing newline.
    virtual void Write(LogChannel channel, std::string_view text) = 0;
};

} // namespace volley
