#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace volley {

/// Standard Base64 ('A'-'Z', 'a'-'z', '0'-'9', '+', '/', '=' padding), one line, no breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);

/// Inverse of Base64Encode. Throws OpenSslError for text that is not valid Base64 (a stray
/// character, a length that is not a multiple of 4, padding in the middle).
std::vector<uint8_t> Base64Decode(std::string_view text);

} // namespace volley
