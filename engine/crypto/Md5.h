#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace volley {

/// MD5 of `bytes`. Only for deriving a key from a text where an old format demands it; never
/// for integrity or passwords. Throws OpenSslError.
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);

} // namespace volley
