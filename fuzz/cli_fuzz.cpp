// libFuzzer target: the command line of volley (CommandLineFuzzInput.h).

#include "fuzz/CommandLineFuzzInput.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("cli", clifuzz::CheckGame(std::span<const uint8_t>(data, size)));
    return 0;
}
