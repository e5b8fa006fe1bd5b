#pragma once

#include <filesystem>
#include <string_view>

namespace volley {

/// Failed writes of one file are said once, then counted: a full or read-only disk fails every
/// save, and a line per save would bury everything else in the log. One thread only.
class WriteFailures {
public:
    WriteFailures() = delete;

    /// Logs `message` as an error when this is the first failure of `file` since its last
    /// success (or since the start); later ones are only counted.
    static void Failed(const std::filesystem::path& file, std::string_view message);
    /// A write of `file` succeeded: says how many failures went unsaid since the first, if any.
    static void Succeeded(const std::filesystem::path& file);
    /// Says the failures still unsaid of every file, as at the end of a run, and forgets all.
    static void Flush();
};

} // namespace volley
