#pragma once
// The engine set-up the benchmarks share: the game's types, its real assets, seed 1 and a
// data folder emptied first, so no earlier run's saves or stored level take part.

#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"

#include <filesystem>

/// Registers the game's types into `registry` (which must outlive the engine) and empties
/// `dataDir`.
inline volley::EngineConfig FreshGameConfig(volley::TypeRegistry& registry, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    RegisterGameTypes(registry);
    volley::EngineConfig config;
    config.assetsDir = VOLLEY_SOURCE_ASSETS;
    config.dataDir = dataDir;
    config.seed = 1;
    config.registry = &registry;
    return config;
}
