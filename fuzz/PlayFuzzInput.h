#pragma once
// What one fuzz input means for a played level, shared by the libFuzzer target (play_fuzz.cpp)
// and the corpus replay in the unit tests.
//
// Byte 0 picks the file the input replaces in a private copy of the game's assets: 'S' the level
// scene, 'T' a template, 'A' a data asset (any other byte: its value mod 3, in that order).
// Byte 1 picks the level, '0' to '9' for levels 1 to 10 (any other byte: its value mod 10).
// For 'T' and 'A' the name of the file follows up to a newline ("Archer", "animators/archer");
// a name the game has no file for makes the input mean nothing. The rest is the file.
//
// A fresh engine loads that level and the autoplayer plays it for PLAY_FRAMES frames, as the
// headless game would. A load refused with a DataError is fine; a crash, a hang (libFuzzer's
// -timeout), an exception escaping the engine, or memory trouble logged while play goes on
// (std::bad_alloc, std::length_error) is a fault.

#include "Autoplayer.h"

#include "game/GameTypes.h"
#include "game/save/SaveableAssets.h"
#include "game/ui/PreferenceManager.h"

#include "engine/core/Engine.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace playfuzz {

// Five seconds: the pre-game tap, the first steps and shots, the first wave's countdown and its
// first enemies; longer would take the fuzzer below a hundred inputs a second.
constexpr int PLAY_FRAMES = 300;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int FIRST_LEVEL_INDEX = 2; // the build list's index of level 1

/// What an input replaces and plays; empty when it means nothing.
struct Plan {
    std::filesystem::path file; // under the assets folder
    int level = 1;
    std::span<const uint8_t> contents;
};

inline std::optional<Plan> PlanOf(std::span<const uint8_t> data) {
    if (data.size() < 2) return std::nullopt;
    const uint8_t kind = data[0] == 'S' ? 0 : data[0] == 'T' ? 1 : data[0] == 'A' ? 2 : data[0] % 3;
    Plan plan;
    plan.level = (data[1] >= '0' && data[1] <= '9' ? data[1] - '0' : data[1] % 10) + 1;
    std::span<const uint8_t> rest = data.subspan(2);
    if (kind == 0) {
        char name[] = "scenes/Level_00.json";
        name[13] = static_cast<char>('0' + plan.level / 10);
        name[14] = static_cast<char>('0' + plan.level % 10);
        plan.file = name;
    } else {
        size_t end = 0;
        while (end < rest.size() && rest[end] != '\n') ++end;
        if (end == rest.size() || end == 0 || end > 64) return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(rest.data()), end);
        // Only names of plain files below the folder: nothing else of the copy is written.
        for (const char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/')) return std::nullopt;
        if (name.front() == '/' || name.find("//") != std::string_view::npos) return std::nullopt;
        plan.file = std::filesystem::path(kind == 1 ? "templates" : "data") / (std::string(name) + ".json");
        rest = rest.subspan(end + 1);
    }
    plan.contents = rest;
    return plan;
}

/// A private copy of the game's assets under `root`; each input plays on it in an engine of its
/// own. Only one may exist at a time, as only one engine may.
class World {
public:
    World(const std::filesystem::path& rootFolder, const std::filesystem::path& gameAssets)
        : root(rootFolder), assets(rootFolder / "assets") {
        namespace fs = std::filesystem;
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(gameAssets, assets, fs::copy_options::recursive);
        RegisterGameTypes(registry);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Plays `data`; "" when it played or was refused with a DataError, else the fault.
    std::string Check(std::span<const uint8_t> data) {
        const std::optional<Plan> plan = PlanOf(data);
        if (!plan) return "";
        const std::filesystem::path file = assets / plan->file;
        std::error_code missing;
        if (!std::filesystem::is_regular_file(file, missing)) return "";
        const std::string original = Read(file);
        Write(file, plan->contents);
        MemoryTrouble trouble;
        volley::Log::AddSink(&trouble);
        std::string failure;
        try {
            Play(plan->level);
        } catch (const volley::DataError& error) {
            if (error.File().empty()) failure = std::string("a DataError names no file: ") + error.what();
        } catch (const std::exception& error) {
            failure = std::string("not a DataError: ") + error.what();
        }
        volley::Log::RemoveSink(&trouble);
        Write(file, std::span(reinterpret_cast<const uint8_t*>(original.data()), original.size()));
        if (failure.empty() && !trouble.first.empty()) failure = "memory trouble logged while the game played on: " + trouble.first;
        return failure;
    }

private:
    struct MemoryTrouble : volley::LogSink {
        void Write(volley::LogChannel channel, std::string_view text) override {
            if (channel != volley::LogChannel::LC_Error || !first.empty()) return;
            // How the engine logs an exception that escaped a callback: its type first.
            if (text.starts_with("std::bad_alloc:") || text.starts_with("std::length_error:")) first = std::string(text.substr(0, 300));
        }
        std::string first;
    };

    void Play(int level) {
        volley::EngineConfig config;
        config.assetsDir = assets;
        config.registry = &registry; // no data folder: preferences in memory, no save files
        volley::Engine engine(config);
        Talvik::SaveSystem::LoadSaveableAssets(engine.Assets());
        PreferenceManager::SetCurrentLevel(level);
        engine.GetInput().SetScreenSize(540, 960);
        engine.LoadScene(FIRST_LEVEL_INDEX + level - 1);
        if (!engine.SceneLoadError().empty()) return;
        Autoplayer autoplayer;
        for (int frame = 0; frame < PLAY_FRAMES && !engine.QuitRequested(); ++frame) {
            autoplayer.Drive(engine);
            engine.Frame(FRAME);
            if (!engine.SceneLoadError().empty()) return;
        }
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root;
    std::filesystem::path assets;
    volley::TypeRegistry registry;
};

} // namespace playfuzz
