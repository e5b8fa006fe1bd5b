// libFuzzer target: scene, template, data asset, build and physics files (DataFuzzInput.h).

#include "fuzz/DataFuzzInput.h"
#include "fuzz/FuzzMain.h"

#include "engine/io/Log.h"

namespace {
// One world serves every input of the run.
std::unique_ptr<datafuzz::World> world;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    volley::Log::SetStderr(false);
    world = std::make_unique<datafuzz::World>(fuzzmain::ScratchFolder("data"), VOLLEY_FUZZ_ASSETS);
    // Registered after the world is built, so it runs before the destructors of any statics that
    // were set up during that construction.
    std::atexit([] { world.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzmain::FailIf("data", world->Check(std::span<const uint8_t>(data, size)));
    return 0;
}
