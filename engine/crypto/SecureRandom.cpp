/*
 * Fills a span in pieces of at most INT_MAX bytes, because RAND_bytes takes an int length; an
 * empty span makes no call.
 */
#include "engine/crypto/SecureRandom.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/rand.h>

#include <climits>

namespace volley {

void FillSecureRandom(std::span<uint8_t> out) {
    while (!out.empty()) {
        const size_t chunk = out.size() < size_t(INT_MAX) ? out.size() : size_t(INT_MAX);
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) OpenSslError::Throw("RAND_bytes");
        out = out.subspan(chunk);
    }
}

} // namespace volley
