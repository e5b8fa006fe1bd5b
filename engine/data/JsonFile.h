#pragma once
// Reads a whole data file as JSON, or throws DataError naming it.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace volley {

/// `displayName` is how errors name the file. Missing file, read failure and bad JSON are DataErrors.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName,
                            const std::string& missingMessage = "file not found");

} // namespace volley
