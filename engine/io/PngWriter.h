#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace volley {

/// Writes an 8-bit RGBA image as a PNG file, atomically (see WriteFileAtomically). rgba holds
/// width * height pixels, rows top to bottom, 4 bytes per pixel, no padding. The pixel data is
/// stored uncompressed (deflate "stored" blocks), so files are large but the writer needs no
/// zlib; meant for screenshots and test output.
/// Throws std::invalid_argument for a non-positive size or a buffer of the wrong length, and
/// std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba);

} // namespace volley
