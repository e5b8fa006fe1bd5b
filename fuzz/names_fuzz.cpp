// libFuzzer target: the encryption of save names (NamesFuzzInput.h).

#include "fuzz/FuzzMain.h"
#include "fuzz/NamesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("names", namesfuzz::Check(std::span<const uint8_t>(data, size)));
    return 0;
}
