#pragma once
// The libFuzzer side shared by every target: a failed check is reported and aborts, so
// libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzzmain {

inline void FailIf(const char* target, const std::string& failure) {
    if (failure.empty()) return;
    std::fprintf(stderr, "%s fuzz: %s\n", target, failure.c_str());
    std::abort();
}

/// A fresh folder of this process under the temporary directory.
inline std::filesystem::path ScratchFolder(const char* target) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("volley-" + std::string(target) + "-fuzz-" + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace fuzzmain
