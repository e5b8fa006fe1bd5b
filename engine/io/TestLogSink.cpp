/*
 * Captures log output in memory while the object is registered with Log; Write appends each line,
 * and the queries scan the stored lines without changing them.
 */
#include "engine/io/TestLogSink.h"

namespace volley {

// The initializer reads the old stderr setting before the body turns it off; reading it afterwards
// would make the destructor restore false every time.
TestLogSink::TestLogSink() : bPreviousStderr(Log::IsStderrEnabled()) {
    Log::SetStderr(false);
    Log::AddSink(this);
}

TestLogSink::~TestLogSink() {
    Log::RemoveSink(this);
    Log::SetStderr(bPreviousStderr);
}

void TestLogSink::Write(LogChannel channel, std::string_view text) {
    lines.push_back({channel, std::string(text)});
}

bool TestLogSink::Contains(std::string_view substring) const {
    for (const Line& line : lines) {
        if (line.text.find(substring) != std::string::npos) return true;
    }
    return false;
}

bool TestLogSink::Contains(LogChannel channel, std::string_view substring) const {
    for (const Line& line : lines) {
        if (line.channel == channel && line.text.find(substring) != std::string::npos) return true;
    }
    return false;
}

int TestLogSink::Count(LogChannel channel) const {
    int count = 0;
    for (const Line& line : lines) count += line.channel == channel ? 1 : 0;
    return count;
}

} // namespace volley
