/*
 * Builds the one-line error text and keeps its parts separately readable.
 */
#include "engine/data/DataError.h"

namespace volley {

namespace {
std::string Compose(const std::string& file, const std::string& objectPath, const std::string& field,
                    const std::string& message) {
    // Empty parts are left out together with their separators.
    std::string text = file;
    if (!objectPath.empty()) text += ": " + objectPath;
    if (!field.empty()) text += ": " + field;
    return text + ": " + message;
}
} // namespace

// The base is initialised first, so Compose reads the strings before the member initialisers move
// them away.
DataError::DataError(std::string dataFile, std::string path, std::string fieldName, std::string text)
    : std::runtime_error(Compose(dataFile, path, fieldName, text)), file(std::move(dataFile)),
      objectPath(std::move(path)), field(std::move(fieldName)), message(std::move(text)) {}

} // namespace volley
