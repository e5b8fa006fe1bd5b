/*
 * Tries the environment's locations in order of preference and falls back to a path relative to
 * the working directory.
 */
#include "engine/io/DataDirectory.h"

#include <cstdlib>
#include <string_view>

namespace volley {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable; unset and empty look alike to the caller.
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::filesystem::path DefaultDataDirectory() {
    std::filesystem::path xdg(Environment("XDG_DATA_HOME"));
    if (!xdg.empty() && xdg.is_absolute()) return xdg / "volley";
    std::string_view home = Environment("HOME");
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "volley";
    return std::filesystem::path(".") / "volley-data";
}

} // namespace volley
