/*
 * Reads the physics settings file on top of the defaults, checking each value before it is stored.
 * The settings are built in a local object and returned at the end, so an exception never hands
 * the caller a half-filled result. Layer names are resolved through the build settings, which must
 * therefore be loaded first.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/data/BuildSettings.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"

#include <cmath>
#include <limits>
#include <string>

namespace volley {

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, const BuildSettings& build) {
    PhysicsSettings settings;
    std::error_code ignored;
    // With the error code overload, a failed check does not throw; it counts as a missing file and
    // yields the defaults.
    if (!std::filesystem::exists(file, ignored)) return settings;
    const std::string fileName = file.string();
    const nlohmann::json root = ReadJsonFile(file, fileName);
    if (!root.is_object()) throw DataError(fileName, "", "", "expected an object");
    for (const auto& [key, value] : root.items())
        if (key != "gravity" && key != "ignore") throw DataError(fileName, "", key, "unknown field");

    if (root.contains("gravity")) {
        const nlohmann::json& g = root.at("gravity");
        // The shape is tested first because the loop indexes three elements, and the loop stops at
        // the first bad one.
        bool valid = g.is_array() && g.size() == 3;
        // Within a float's range: a wider value would make the cast undefined.
        for (size_t i = 0; valid && i < 3; ++i)
            valid = g[i].is_number() && std::fabs(g[i].get<double>()) <= std::numeric_limits<float>::max();
        if (!valid) throw DataError(fileName, "", "gravity", "expected an array of three finite numbers");
        settings.gravity = Vec3{g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }

    if (root.contains("ignore")) {
        const nlohmann::json& pairs = root.at("ignore");
        if (!pairs.is_array()) throw DataError(fileName, "", "ignore", "expected an array of layer name pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            // Errors point at the exact entry: a bad second name in the third pair is reported as
            // ignore[2][1].
            const std::string field = "ignore[" + std::to_string(i) + "]";
            const nlohmann::json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                throw DataError(fileName, "", field, "expected two layer names");
            int layers[2];
            for (size_t k = 0; k < 2; ++k) {
                const std::string name = pair[k].get<std::string>();
                layers[k] = build.NameToLayer(name);
                // Must be caught here: the matrix treats a negative number as layer 0, so a
                // misspelt name would silently switch off contacts for that layer.
                if (layers[k] < 0)
                    throw DataError(fileName, "", field + "[" + std::to_string(k) + "]",
                                    "unknown layer \"" + name + "\"; the layers are listed in build.json");
            }
            // One call covers both orders, and listing a pair twice changes nothing.
            settings.matrix.Ignore(layers[0], layers[1]);
        }
    }
    return settings;
}

} // namespace volley
