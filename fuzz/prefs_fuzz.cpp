// libFuzzer target: the preferences file (PreferencesFuzzInput.h).

#include "fuzz/FuzzMain.h"
#include "fuzz/PreferencesFuzzInput.h"

#include "engine/io/Log.h"

namespace {
// Set once at startup; every input is checked against this same folder.
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    volley::Log::SetStderr(false);
    folder = fuzzmain::ScratchFolder("prefs");
    std::atexit([] {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving an exit handler would terminate the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("prefs", prefsfuzz::Check(std::span<const uint8_t>(data, size), folder));
    return 0;
}
