/*
 * Encrypts or decrypts a whole buffer in one go. Both public functions go through Run and differ
 * in the direction flag alone; each call makes and frees its own cipher context, so nothing is
 * shared between calls.
 */
#include "engine/crypto/TripleDesEcb.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace volley {

namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::vector<uint8_t> Run(std::span<const uint8_t> key, std::span<const uint8_t> in, int encrypt) {
    if (key.size() != 16) throw std::invalid_argument("two-key Triple DES needs a 16-byte key");
    // Keeps the input length, and the output length with its padding, within int.
    if (in.size() > INT_MAX - 16) throw std::invalid_argument("Triple DES input too large");
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) OpenSslError::Throw("des-ede-ecb context");
    // EVP_des_ede is the two-key variant: the 16-byte key is K1 || K2 and K3 = K1.
    if (EVP_CipherInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt) != 1)
        OpenSslError::Throw("des-ede-ecb init");
    // One spare block is enough for the padding. Encrypting 13 bytes gives a buffer of 21: update
    // writes 8, final writes 8, and the resize leaves 16.
    std::vector<uint8_t> out(in.size() + 8);
    int written = 0;
    int last = 0;
    static const unsigned char EMPTY = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, in.empty() ? &EMPTY : in.data(),
                         static_cast<int>(in.size())) != 1)
        OpenSslError::Throw("des-ede-ecb update");
    // Final writes behind update's output. When decrypting, the last block is held back until
    // here, so bad padding or a partial block shows up in this call.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
        OpenSslError::Throw(encrypt ? "des-ede-ecb encrypt final" : "des-ede-ecb decrypt final");
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

} // namespace

std::vector<uint8_t> TripleDesEcbEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> plain) {
    return Run(key, plain, 1);
}

std::vector<uint8_t> TripleDesEcbDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> encrypted) {
    return Run(key, encrypted, 0);
}

} // namespace volley
