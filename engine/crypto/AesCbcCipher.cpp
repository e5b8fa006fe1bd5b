/*
 * Drives one OpenSSL cipher context from construction to Finish. The constructor fixes key, IV and
 * direction. Update and Finish then grow the caller's vector to the worst case, let EVP write
 * behind the existing bytes, and cut it back to what was written.
 */
#include "engine/crypto/AesCbcCipher.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace volley {

// Defined here so that the header gets by with a forward declaration of the OpenSSL struct.
void AesCbcCipher::ContextDeleter::operator()(evp_cipher_ctx_st* ctx) const {
    EVP_CIPHER_CTX_free(ctx);
}

AesCbcCipher::AesCbcCipher(Direction which, std::span<const uint8_t> key, std::span<const uint8_t> iv)
    : context(EVP_CIPHER_CTX_new()), direction(which) {
    // EVP receives bare pointers without lengths, so wrong sizes must be caught before the init
    // call.
    if (key.size() != KEY_SIZE) throw std::invalid_argument("AES-256 needs a 32-byte key");
    if (iv.size() != IV_SIZE) throw std::invalid_argument("AES-CBC needs a 16-byte IV");
    if (!context) OpenSslError::Throw("aes-256-cbc context");
    const int encrypt = direction == Direction::D_Encrypt ? 1 : 0;
    // Padding is on by default in EVP; it is the PKCS#7 the container needs.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) != 1)
        OpenSslError::Throw("aes-256-cbc init");
}

AesCbcCipher::~AesCbcCipher() = default;

void AesCbcCipher::Update(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
    if (bFinished) throw std::logic_error("AesCbcCipher::Update after Finish");
    // EVP takes int lengths; split anything larger so a huge span cannot wrap.
    constexpr size_t MAX_CHUNK = size_t(1) << 30;
    while (!in.empty()) {
        const size_t chunk = in.size() < MAX_CHUNK ? in.size() : MAX_CHUNK;
        const size_t start = out.size();
        // The extra block covers bytes buffered by earlier calls. Encrypting 10 bytes and then 10
        // more writes 0 and then 16, leaving 4 for Finish.
        out.resize(start + chunk + BLOCK_SIZE);
        int written = 0;
        if (EVP_CipherUpdate(context.get(), out.data() + start, &written, in.data(), static_cast<int>(chunk)) != 1) {
            // Removes the unused room, so the caller keeps just the output of earlier chunks and
            // calls.
            out.resize(start);
            OpenSslError::Throw("aes-256-cbc update");
        }
        out.resize(start + static_cast<size_t>(written));
        in = in.subspan(chunk);
    }
}

void AesCbcCipher::Finish(std::vector<uint8_t>& out) {
    if (bFinished) throw std::logic_error("AesCbcCipher::Finish called twice");
    // Set before the EVP call, so a Finish that failed cannot be repeated either.
    bFinished = true;
    const size_t start = out.size();
    out.resize(start + BLOCK_SIZE);
    int written = 0;
    if (EVP_CipherFinal_ex(context.get(), out.data() + start, &written) != 1) {
        out.resize(start);
        OpenSslError::Throw(direction == Direction::D_Encrypt ? "aes-256-cbc encrypt final" : "aes-256-cbc decrypt final");
    }
    out.resize(start + static_cast<size_t>(written));
}

} // namespace volley
