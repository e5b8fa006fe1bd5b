#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace volley {

/// PBKDF2 (RFC 2898) with HMAC-SHA1 as the pseudo-random function: fills `outKey` with the
/// first outKey.size() derived bytes. `password` is taken as its bytes (UTF-8 text as is).
/// Throws OpenSslError, or std::invalid_argument for iterations below 1.
void Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                    std::span<uint8_t> outKey);

} // namespace volley
