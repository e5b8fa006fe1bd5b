/*
 * Computes MD5 in one EVP_Digest call. An empty span may hold a null pointer, so a static byte's
 * address is passed with length 0.
 */
#include "engine/crypto/Md5.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/evp.h>

namespace volley {

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) {
    std::array<uint8_t, 16> digest{};
    unsigned int size = 0;
    static const unsigned char EMPTY = 0;
    if (EVP_Digest(bytes.empty() ? &EMPTY : bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size())
        OpenSslError::Throw("md5");
    return digest;
}

} // namespace volley
