// Saves: the key derivation every container pays, a Resource save and load as the game does
// them, and the container streaming 1 MB and 100 MB (bytes_per_second).
//
// Goals: BM_ResourceSave within 1.5x BM_Pbkdf2Derivation (the derivation is the floor: one
// per container); BM_EncryptFile and BM_DecryptFile at 100 MB at least half the speed of
// `openssl enc -aes-256-cbc` on the same machine. A save includes the fsync of the file and
// of its folder, so a slow disk shows up here, not in the cipher: BM_AtomicReplace96Bytes
// measures that part alone.

#include "game/GameTypes.h"
#include "game/save/Encryption.h"
#include "game/save/Resource.h"

#include "engine/core/Engine.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char* PASS = "benchmark pass phrase, not the game's";

// A folder under the system temp dir, removed at the end of the benchmark.
class BenchDir {
public:
    BenchDir() {
        std::random_device entropy;
        do {
            path = std::filesystem::temp_directory_path() / ("volley-save-bench-" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(path));
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

void WritePlainFile(const std::filesystem::path& file, int64_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::vector<char> chunk(1 << 20);
    std::mt19937 random(7);
    for (char& c : chunk) c = static_cast<char>(random());
    for (int64_t left = size; left > 0; left -= static_cast<int64_t>(chunk.size()))
        out.write(chunk.data(), static_cast<std::streamsize>(std::min<int64_t>(left, static_cast<int64_t>(chunk.size()))));
}

void BM_Pbkdf2Derivation(benchmark::State& state) {
    const std::array<uint8_t, 16> salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::array<uint8_t, 32> key{};
    for (auto _ : state) {
        volley::Pbkdf2HmacSha1(PASS, salt, Encryption::Iterations, key);
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(BM_Pbkdf2Derivation)->Unit(benchmark::kMicrosecond);

// The durable replace every save ends with (write, fsync, rename, fsync of the folder) for a
// 96-byte file: the part of BM_ResourceSave that depends on the disk, not on the cipher.
void BM_AtomicReplace96Bytes(benchmark::State& state) {
    BenchDir dir;
    const std::string bytes(96, 'x');
    for (auto _ : state) volley::WriteFileAtomically(dir.Path() / "box", bytes);
}
BENCHMARK(BM_AtomicReplace96Bytes)->Unit(benchmark::kMicrosecond);

// The game's own path: the asset, its engine, the pass-phrase settings file in the data folder.
class ResourceWorld {
public:
    ResourceWorld() {
        volley::Log::SetStderr(false);
        std::filesystem::create_directories(dir.Path() / "assets" / "data");
        std::ofstream(dir.Path() / "assets" / "build.json") << R"({"scenes": []})";
        std::ofstream(dir.Path() / "assets" / "data" / "Coins.json") << R"({"type": "Resource"})";
        RegisterGameTypes(registry);
        volley::EngineConfig config;
        config.assetsDir = dir.Path() / "assets";
        config.dataDir = dir.Path() / "data";
        config.registry = &registry;
        engine = std::make_unique<volley::Engine>(config);
        coins = &engine->Assets().Load<Resource>("Coins");
        coins->SetAmount(1);
    }
    ~ResourceWorld() {
        engine.reset();
        volley::Log::SetStderr(true);
    }
    ResourceWorld(const ResourceWorld&) = delete;
    ResourceWorld& operator=(const ResourceWorld&) = delete;

    Resource& Coins() { return *coins; }

private:
    BenchDir dir;
    volley::TypeRegistry registry;
    std::unique_ptr<volley::Engine> engine;
    Resource* coins = nullptr;
};

void BM_ResourceSave(benchmark::State& state) {
    ResourceWorld world;
    int amount = 0;
    for (auto _ : state) world.Coins().SetAmount(++amount % 1000);
}
BENCHMARK(BM_ResourceSave)->Unit(benchmark::kMicrosecond);

void BM_ResourceLoad(benchmark::State& state) {
    ResourceWorld world;
    for (auto _ : state) world.Coins().Enable();
}
BENCHMARK(BM_ResourceLoad)->Unit(benchmark::kMicrosecond);

void BM_EncryptFile(benchmark::State& state) {
    BenchDir dir;
    WritePlainFile(dir.Path() / "plain", state.range(0));
    for (auto _ : state) Encryption::EncryptFile(dir.Path() / "plain", dir.Path() / "box", PASS);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptFile)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

void BM_DecryptFile(benchmark::State& state) {
    BenchDir dir;
    WritePlainFile(dir.Path() / "plain", state.range(0));
    Encryption::EncryptFile(dir.Path() / "plain", dir.Path() / "box", PASS);
    for (auto _ : state) Encryption::DecryptFile(dir.Path() / "box", dir.Path() / "out", PASS);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecryptFile)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

} // namespace
