#pragma once

#include <filesystem>

/// Draws the current scene with SDL's software renderer into a portrait PNG; logs and returns
/// false on failure.
bool WriteScreenshot(const std::filesystem::path& file);
