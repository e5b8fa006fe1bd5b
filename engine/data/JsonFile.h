#pragma once
// Reads a whole data file as JSON, or throws DataError naming it.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace volley {

/// `displayName` is how errors name the file. Missing file, read failure and bad JSON are DataErrors.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName,
                            const std::string& missingMessage = "file not found");

/// Parses text already read. Every fault of the JSON library (bad syntax, a number beyond the
/// range of a double such as 1e999) is a DataError naming `displayName` and where in the text
/// the parser was: the enclosing keys and indices ("nodes[2].components[0]") and the key.
nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName);

} // namespace volley
