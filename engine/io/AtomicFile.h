#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace volley {

/// Replaces path's contents with bytes so that a crash or power loss leaves either the old file
/// or the new one, never a mix: writes "<name>.tmp" beside it, flushes it to disk and renames it
/// over path. Creates missing parent directories. On failure removes the temporary file, leaves
/// any old file as it was and throws std::runtime_error naming the path and the OS error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// The whole file as bytes; nullopt if it does not exist. Throws std::runtime_error naming the
/// path and the OS error when it exists but cannot be read (a directory, no permission, ...).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

} // namespace volley
