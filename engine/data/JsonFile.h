#pragma once
// Reads a whole data file as JSON, or throws DataError naming it.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace volley {

/// A bound on the array under one top-level key ({"events": [...]}), checked while parsing, so
/// a file far past it is refused at the first element too many, before the rest is parsed.
struct JsonArrayCap {
    std::string key;
    size_t maxElements = 0;
    std::string message;  // the DataError's, which names the first element past the bound
};

/// `displayName` is how errors name the file. Missing file, read failure and bad JSON are DataErrors.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName,
                            const std::string& missingMessage = "file not found", const JsonArrayCap* cap = nullptr);

/// Parses text already read. Every fault of the JSON library (bad syntax, a number beyond the
/// range of a double such as 1e999) is a DataError naming `displayName` and where in the text
/// the parser was: the enclosing keys and indices ("nodes[2].components[0]") and the key.
nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName,
                             const JsonArrayCap* cap = nullptr);

} // namespace volley
