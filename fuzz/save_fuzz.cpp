// libFuzzer target: the container reader and the Resource save load on arbitrary containers.
// Keys are derived once per run (see SaveFuzzInput.h), so it measures parsing, not PBKDF2.
// Built by scripts/fuzz (clang); the unit tests replay the corpus under fuzz/corpus/save.

#include "fuzz/SaveFuzzInput.h"

#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Member order matters: members are destroyed in reverse, so the engine goes before the registry
// it points to. The coins pointer is borrowed from the engine's assets and is not freed here.
struct World {
    std::filesystem::path root;
    volley::TypeRegistry registry;
    std::unique_ptr<volley::Engine> engine;
    Resource* coins = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& world = TheWorld();
    // The process id keeps fuzzers running side by side out of each other's folders.
    world.root = std::filesystem::temp_directory_path() / ("volley-save-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(world.root);
    std::filesystem::create_directories(world.root / "assets" / "data");
    std::filesystem::create_directories(world.root / "work");
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the engine starts.
    std::ofstream(world.root / "assets" / "build.json") << R"({"scenes": []})";
    std::ofstream(world.root / "assets" / "data" / "Coins.json") << R"({"type": "Resource"})";
    setenv("VOLLEY_SAVE_PASSPHRASE", VOLLEY_FUZZ_PASSPHRASE, 1);
    volley::Log::SetStderr(false);
    // Must come before Coins is loaded, because Coins.json names its type as Resource.
    RegisterGameTypes(world.registry);
    volley::EngineConfig config;
    config.assetsDir = world.root / "assets";
    config.dataDir = world.root / "data";
    config.registry = &world.registry;
    world.engine = std::make_unique<volley::Engine>(config);
    world.coins = &world.engine->Assets().Load<Resource>("Coins");
    // The static world was constructed first, so this handler runs before its destructor and can
    // still read the root path.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(TheWorld().root, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    const std::span<const uint8_t> input(data, size);
    std::string failure = savefuzz::CheckDecrypt(input, VOLLEY_FUZZ_PASSPHRASE);
    // The load check runs only when the decrypt check found nothing, so the first failure is the
    // one reported.
    if (failure.empty()) failure = savefuzz::CheckLoad(input, *world.coins, VOLLEY_FUZZ_PASSPHRASE);
    if (!failure.empty()) {
        std::fprintf(stderr, "save fuzz: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
