#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Log.h"

namespace volley {

/// Records log lines for a test to examine. Registers itself for its lifetime and keeps
/// standard error quiet meanwhile (restoring whatever setting it found, so sinks may nest).
/// Destroy in reverse order of creation.
class TestLogSink final : public LogSink {
public:
    struct Line {
        LogChannel channel;
        std::string text;
    };

    TestLogSink();
    ~TestLogSink() override;
    TestLogSink(const TestLogSink&) = delete;
    TestLogSink& operator=(const TestLogSink&) = delete;

    void Write(LogChannel channel, std::string_view text) override;

    /// Every line since construction or the last Clear(), oldest first.
    const std::vector<Line>& Lines() const { return lines; }
    /// Whether any line contains substring.
    bool Contains(std::string_view substring) const;
    /// Whether any line on channel contains substring.
    bool Contains(LogChannel channel, std::string_view substring) const;
    /// Lines on channel.
    int Count(LogChannel channel) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    bool bPreviousStderr;
};

} // namespace volley
