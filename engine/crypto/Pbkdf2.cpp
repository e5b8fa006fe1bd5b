/*
 * Checks the arguments, then has OpenSSL derive the key straight into the caller's span, whose
 * size sets the number of bytes.
 */
#include "engine/crypto/Pbkdf2.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace volley {

void Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                    std::span<uint8_t> outKey) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    // OpenSSL takes int lengths; this check is what makes the casts below lossless.
    if (password.size() > INT_MAX || salt.size() > INT_MAX || outKey.size() > INT_MAX)
        throw std::invalid_argument("PBKDF2 input too large");
    // An empty span may carry a null pointer, which OpenSSL rejects even for length 0.
    static const unsigned char EMPTY = 0;
    const char* passwordBytes = password.empty() ? reinterpret_cast<const char*>(&EMPTY) : password.data();
    const unsigned char* saltBytes = salt.empty() ? &EMPTY : salt.data();
    // The password's length is passed along, so it needs no closing NUL and may contain zero
    // bytes.
    if (PKCS5_PBKDF2_HMAC(passwordBytes, static_cast<int>(password.size()), saltBytes, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(outKey.size()), outKey.data()) != 1)
        OpenSslError::Throw("pbkdf2-hmac-sha1");
}

} // namespace volley
