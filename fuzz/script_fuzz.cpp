// libFuzzer target: the input-script reader (ScriptFuzzInput.h).

#include "fuzz/FuzzMain.h"
#include "fuzz/ScriptFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("script", scriptfuzz::Check(std::span<const uint8_t>(data, size)));
    return 0;
}
