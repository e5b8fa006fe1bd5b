/*
 * Reads the build file into two ordered lists, scenes and layers, where an entry's position is its
 * number, and translates between layer names and numbers. Load throws DataError at the first
 * fault, so no partly filled settings are returned. Scenes are required, though the array may be
 * empty; layers are optional and otherwise keep the built-in default.
 */
#include "engine/data/BuildSettings.h"

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFile.h"

#include <nlohmann/json.hpp>

namespace volley {

BuildSettings BuildSettings::Load(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    const nlohmann::json root = ReadJsonFile(file, fileName);
    if (!root.is_object()) throw DataError(fileName, "", "", "expected an object");
    BuildSettings settings;
    // Unknown keys are refused first, so a misspelt "layer" is reported and does not quietly leave
    // the default layers in place.
    for (const auto& [key, value] : root.items()) {
        if (key != "scenes" && key != "layers") throw DataError(fileName, "", key, "unknown field");
    }
    if (!root.contains("scenes") || !root.at("scenes").is_array())
        throw DataError(fileName, "", "scenes", "expected an array of scene file names");
    const std::filesystem::path base = file.parent_path();
    size_t index = 0;
    for (const auto& entry : root.at("scenes")) {
        const std::string field = "scenes[" + std::to_string(index++) + "]";
        if (!entry.is_string()) throw DataError(fileName, "", field, "expected a scene file name");
        const std::string relative = entry.get<std::string>();
        if (!IsSafeRelativePath(relative))
            throw DataError(fileName, "", field, "\"" + relative + "\" must be a relative path inside the assets folder");
        settings.scenes.push_back(base / relative);
    }
    if (root.contains("layers")) {
        const auto& layers = root.at("layers");
        if (!layers.is_array() || layers.empty() || layers.size() > 32)
            throw DataError(fileName, "", "layers", "expected an array of 1 to 32 layer names");
        // Drops the default entry so the file's first name becomes layer 0.
        settings.layers.clear();
        index = 0;
        for (const auto& entry : layers) {
            const std::string field = "layers[" + std::to_string(index++) + "]";
            if (!entry.is_string()) throw DataError(fileName, "", field, "expected a layer name");
            // NameToLayer sees only the names added so far: for ["A", "B", "A"] the third lookup
            // returns 0, and layers[2] is refused.
            if (settings.NameToLayer(entry.get<std::string>()) >= 0)
                throw DataError(fileName, "", field, "layer \"" + entry.get<std::string>() + "\" named twice");
            settings.layers.push_back(entry.get<std::string>());
        }
    }
    return settings;
}

int BuildSettings::NameToLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string BuildSettings::LayerToName(int layer) const {
    // Negative numbers are ruled out before the cast, which would turn them into huge indices.
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return {};
    return layers[static_cast<size_t>(layer)];
}

} // namespace volley
