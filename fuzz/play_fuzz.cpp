// libFuzzer target: a level played from mutated data (PlayFuzzInput.h). A hang is a find through
// libFuzzer's -timeout (scripts/fuzz gives this target a short one).

#include "fuzz/FuzzMain.h"
#include "fuzz/PlayFuzzInput.h"

#include "engine/io/Log.h"

namespace {
std::unique_ptr<playfuzz::World> world;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    volley::Log::SetStderr(false);
    world = std::make_unique<playfuzz::World>(fuzzmain::ScratchFolder("play"), VOLLEY_FUZZ_ASSETS);
    std::atexit([] { world.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("play", world->Check(std::span<const uint8_t>(data, size)));
    return 0;
}
