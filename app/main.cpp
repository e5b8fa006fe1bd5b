// volley: the game. Opens a window, or runs headless with --headless.

#include "BrowserStorage.h"
#include "CommandLine.h"
#include "FrontEnds.h"
#include "Interrupts.h"
#include "LevelSummary.h"

#include "game/GameTypes.h"
#include "game/save/SaveableAssets.h"
#include "game/ui/PreferenceManager.h"

#include "engine/core/Engine.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Log.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {
// A variable that is set but empty counts as unset, so the path compiled in as
// VOLLEY_SOURCE_ASSETS is used instead of an empty one.
std::filesystem::path DefaultAssets() {
    if (const char* env = std::getenv("VOLLEY_ASSETS"); env && *env) return env;
    return VOLLEY_SOURCE_ASSETS;
}
} // namespace

int main(int argc, char** argv) {
    BrowserStorage::Install();
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const Options& options = parsed.options;
    const std::filesystem::path assetsDir = options.assetsDir.empty() ? DefaultAssets() : options.assetsDir;
    if (!parsed.error.empty()) {
        std::cerr << "volley: " << parsed.error << "\n" << Usage(assetsDir);
        return 2;
    }
    if (options.help) {
        std::cout << Usage(assetsDir);
        return 0;
    }
    if (!options.scene.empty()) {
        const std::vector<std::string> demos = DemoScenes(assetsDir);
        if (std::find(demos.begin(), demos.end(), options.scene) == demos.end()) {
            std::cerr << "volley: no demonstration scene \"" << options.scene << "\"\n" << Usage(assetsDir);
            return 2;
        }
    }
    volley::Log::SetVerbose(options.verbose);
    Interrupts::Install();

    volley::TypeRegistry registry;
    RegisterGameTypes(registry);
    volley::EngineConfig config;
    config.assetsDir = assetsDir;
    config.dataDir = options.dataDir.empty() ? volley::DefaultDataDirectory() : options.dataDir;
    config.seed = options.seed;
    config.registry = &registry;
    try {
        volley::Engine engine(config);
        Talvik::SaveSystem::LoadSaveableAssets(engine.Assets());
        if (options.level) PreferenceManager::SetCurrentLevel(*options.level);
        PreferenceManager::ApplySettings();
        if (engine.SceneCount() == 0) {
            volley::Log::Error("the build lists no scenes");
            return 1;
        }
        if (!options.scene.empty()) {
            if (!engine.LoadSceneFile(DemoSceneFile(options.scene))) return EXIT_DATA_ERROR;
        } else {
            LevelSummary::Install();
            engine.LoadScene(0);
            if (!engine.SceneLoadError().empty()) {
                volley::Log::Error("stopping: a scene could not be loaded");
                return EXIT_DATA_ERROR;
            }
        }
        return options.headless ? RunHeadless(options) : RunWindow(options);
    } catch (const volley::DataError& error) {
        volley::Log::Error(error.what());
        return EXIT_DATA_ERROR;
    }
}
