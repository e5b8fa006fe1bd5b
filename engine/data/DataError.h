#pragma once
// DataError: a data file that cannot be used. Names the file, the object path inside it and
// the field, so the author can find the fault without a debugger.

#include <stdexcept>
#include <string>

namespace volley {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string objectPath, std::string field, std::string message);

    const std::string& File() const { return file; }
    /// Slash-separated node names inside the file; empty for file-level faults.
    const std::string& ObjectPath() const { return objectPath; }
    /// "Component.field" or a node property; empty when not about one field.
    const std::string& FieldName() const { return field; }
    const std::string& Message() const { return message; }

private:
    std::string file, objectPath, field, message;
};

} // namespace volley
