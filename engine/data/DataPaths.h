#pragma once
// Names in data files become file paths; only plain relative names inside the assets folder pass.

#include <string_view>

namespace volley {

/// Letters, digits, '_', '-', '.', and '/' between parts; no empty, "." or ".." parts, not absolute.
bool IsSafeRelativePath(std::string_view path);

} // namespace volley
