/*
 * Loads a file's text and parses it, turning read failures, an absent file and parser errors alike
 * into a DataError that carries the caller's display name.
 */
#include "engine/data/JsonFile.h"

#include "engine/data/DataError.h"
#include "engine/io/AtomicFile.h"

namespace volley {

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName,
                            const std::string& missingMessage) {
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(file);
    } catch (const std::exception& error) {
        throw DataError(displayName, "", "", error.what());
    }
    // No text without an exception counts as a missing file and gets the caller's wording.
    if (!text) throw DataError(displayName, "", "", missingMessage);
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) { // parse_error, and out_of_range for a number like 1e999
        throw DataError(displayName, "", "", std::string("not valid JSON: ") + error.what());
    }
}

} // namespace volley
