#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace volley {

/// Two-key Triple DES (EDE, K3 = K1) in ECB mode with PKCS#7 padding, in one step. `key` is
/// 16 bytes: K1 then K2. ECB leaks equal blocks and the cipher is weak by today's standards:
/// use it only where an existing format fixes it (file-name obfuscation), never for secrets.
/// Encrypting n bytes gives 8 * (n / 8 + 1) bytes. Decrypt throws OpenSslError for input that
/// is not whole 8-byte blocks or has invalid padding; both throw std::invalid_argument for a
/// key of another size.
std::vector<uint8_t> TripleDesEcbEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> plain);
std::vector<uint8_t> TripleDesEcbDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> encrypted);

} // namespace volley
