#include "game/save/SaveableAssets.h"

#include "game/save/Saveable.h"

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace Talvik::SaveSystem {

namespace {

// The asset type a data file names, or "" when it is not a readable object with a type.
std::string TypeOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object()) return {};
    const auto type = document.find("type");
    return type != document.end() && type->is_string() ? type->get<std::string>() : std::string();
}

bool IsSaveableType(const volley::TypeRegistry& registry, const std::string& type) {
    if (type.empty()) return false;
    const std::unique_ptr<volley::DataAsset> probe = registry.CreateAsset(type);
    return dynamic_cast<const Saveable*>(probe.get()) != nullptr;
}

} // namespace

int LoadSaveableAssets(volley::AssetStore& store) {
    // No assets folder: a relative "data" would land in the working directory.
    if (store.Directory().empty()) return 0;
    const std::filesystem::path dataFolder = store.Directory() / "data";
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error)) return 0;
    std::vector<std::string> names;
    for (auto it = std::filesystem::recursive_directory_iterator(dataFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->path().extension() != ".json") continue;
        if (!IsSaveableType(store.Registry(), TypeOf(it->path()))) continue;
        std::filesystem::path relative = it->path().lexically_relative(dataFolder);
        relative.replace_extension();
        names.push_back(relative.generic_string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) store.LoadAsset(name);
    return static_cast<int>(names.size());
}

} // namespace Talvik::SaveSystem
