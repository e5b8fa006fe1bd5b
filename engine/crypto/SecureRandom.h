#pragma once

#include <cstdint>
#include <span>

namespace volley {

/// Fills `out` from OpenSSL's process-wide cryptographically secure generator (seeded by the
/// operating system, shared by every caller). Throws OpenSslError when it cannot supply
/// bytes, rather than ever handing out predictable ones.
void FillSecureRandom(std::span<uint8_t> out);

} // namespace volley
