#include "engine/io/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace volley {

namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool bStderr = true;
    bool bVerbose = false;
};

// A function-local static, so that code running before main (static registrations) can log.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log::Info(std::string_view text) { Write(LogChannel::LC_Info, text); }
void Log::Warning(std::string_view text) { Write(LogChannel::LC_Warning, text); }
void Log::Error(std::string_view text) { Write(LogChannel::LC_Error, text); }

void Log::Verbose(std::string_view text) {
    if (State().bVerbose) Write(LogChannel::LC_Info, text);
}

void Log::Write(LogChannel channel, std::string_view text) {
    LogState& state = State();
    if (state.bStderr) {
        // One fwrite per message, so that lines from a crashing process are not cut in two. Each
        // line of a message gets the tag: a reader filtering on "[warning]" must not lose the
        // "Error: ..." line under it.
        const std::string_view tag = ChannelName(channel);
        std::string lines;
        lines.reserve(text.size() + 12);
        size_t start = 0;
        for (;;) {
            const size_t end = text.find('\n', start);
            lines += '[';
            lines += tag;
            lines += "] ";
            lines += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            lines += '\n';
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        std::fwrite(lines.data(), 1, lines.size(), stderr);
    }
    // A sink may remove itself or another while we are writing; walk a copy and skip any that
    // left the live list meanwhile.
    std::vector<LogSink*> sinks = state.sinks;
    for (LogSink* sink : sinks) {
        if (std::find(state.sinks.begin(), state.sinks.end(), sink) != state.sinks.end()) sink->Write(channel, text);
    }
}

void Log::SetVerbose(bool enabled) { State().bVerbose = enabled; }
bool Log::IsVerbose() { return State().bVerbose; }
void Log::SetStderr(bool enabled) { State().bStderr = enabled; }
bool Log::IsStderrEnabled() { return State().bStderr; }

void Log::AddSink(LogSink* sink) {
    std::vector<LogSink*>& sinks = State().sinks;
    if (sink && std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::vector<LogSink*>& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

std::string_view Log::ChannelName(LogChannel channel) {
    switch (channel) {
    case LogChannel::LC_Info: return "info";
    case LogChannel::LC_Warning: return "warning";
    case LogChannel::LC_Error: return "error";
    }
    return "info";
}

} // namespace volley
