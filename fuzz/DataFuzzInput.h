#pragma once
// What one fuzz input means for the data loaders, shared by the libFuzzer target
// (data_fuzz.cpp) and the corpus replay in the unit tests.
//
// Byte 0 picks the file the rest becomes: 'S' a scene, 'T' a template, 'A' a data asset,
// 'B' the build settings, 'P' the physics settings (any other byte: its value mod 5, in that
// order). The file is loaded the way the game loads it, with the game's types and a copy of the
// game's templates and data assets beside it, so it can name them. Refusing the file with a
// DataError is fine; any other error, a crash or a loaded scene or template that does not
// survive a copy is a fault.

#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/BuildSettings.h"
#include "engine/data/DataError.h"
#include "engine/data/NodeBuilder.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsSettings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <system_error>

namespace datafuzz {

enum class Kind { K_Scene, K_Template, K_Asset, K_Build, K_Physics };

inline Kind KindOf(uint8_t byte) {
    switch (byte) {
        case 'S': return Kind::K_Scene;
        case 'T': return Kind::K_Template;
        case 'A': return Kind::K_Asset;
        case 'B': return Kind::K_Build;
        case 'P': return Kind::K_Physics;
        default: return static_cast<Kind>(byte % 5);
    }
}

/// A private assets folder under `root` (a copy of the game's templates, data and settings) and
/// an engine on it. Only one may exist at a time, as only one engine may.
class World {
public:
    World(const std::filesystem::path& rootFolder, const std::filesystem::path& gameAssets) : root(rootFolder) {
        namespace fs = std::filesystem;
        fs::remove_all(root);
        const fs::path assets = root / "assets";
        fs::create_directories(assets / "scenes");
        fs::copy(gameAssets / "templates", assets / "templates", fs::copy_options::recursive);
        fs::copy(gameAssets / "data", assets / "data", fs::copy_options::recursive);
        fs::copy_file(gameAssets / "build.json", assets / "build.json");
        fs::copy_file(gameAssets / "physics.json", assets / "physics.json");
        RegisterGameTypes(registry);
        volley::EngineConfig config;
        config.assetsDir = assets;
        config.registry = &registry; // no data folder: saveable assets never touch a file
        engine = std::make_unique<volley::Engine>(config);
    }
    ~World() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Loads `data` as the file it names; "" when it loaded or was refused with a DataError.
    std::string Check(std::span<const uint8_t> data) {
        if (data.empty()) return "";
        const Kind kind = KindOf(data[0]);
        const std::filesystem::path assets = root / "assets";
        const std::filesystem::path file = kind == Kind::K_Scene      ? assets / "scenes" / "Fuzz.json"
                                           : kind == Kind::K_Template ? assets / "templates" / "Fuzz.json"
                                           : kind == Kind::K_Asset    ? assets / "data" / "Fuzz.json"
                                                                      : root / "settings.json";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data() + 1), static_cast<std::streamsize>(data.size() - 1));
        }
        std::string failure;
        try {
            failure = Load(kind, file);
        } catch (const volley::DataError& error) {
            if (error.File().empty()) failure = std::string("a DataError names no file: ") + error.what();
        } catch (const std::exception& error) {
            failure = std::string("not a DataError: ") + error.what();
        }
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return failure;
    }

private:
    std::string Load(Kind kind, const std::filesystem::path& file) {
        // A store of its own for every input: nothing one input loaded is cached for the next.
        volley::AssetStore store(engine->Assets().Directory(), registry, engine->Build());
        switch (kind) {
            case Kind::K_Scene: {
                volley::NodeBuilder builder(store, file, 2);
                builder.BuildAll();
                if (!builder.TakeScene()) return "a built scene was not handed out";
                return "";
            }
            case Kind::K_Template: {
                const volley::Template& loaded = store.LoadTemplate("Fuzz");
                std::unique_ptr<volley::SceneNode> copy = loaded.CloneTree();
                if (!copy) return "a template gave no copy";
                if (!volley::RestoreNodeTree(loaded.Root(), *copy)) return "a template's copy does not match it";
                return "";
            }
            case Kind::K_Asset:
                store.LoadAsset("Fuzz");
                return "";
            case Kind::K_Build:
                volley::BuildSettings::Load(file);
                return "";
            case Kind::K_Physics:
                volley::PhysicsSettings::Load(file, engine->Build());
                return "";
        }
        return "";
    }

    std::filesystem::path root;
    volley::TypeRegistry registry;
    std::unique_ptr<volley::Engine> engine;
};

} // namespace datafuzz
