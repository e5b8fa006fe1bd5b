/*
 * Feeds bytes through one OpenSSL digest context, set up by the constructor and closed by Finish.
 * Of runs that whole sequence on a local object.
 */
#include "engine/crypto/Sha256.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace volley {

void Sha256::ContextDeleter::operator()(evp_md_ctx_st* ctx) const {
    EVP_MD_CTX_free(ctx);
}

Sha256::Sha256() : context(EVP_MD_CTX_new()) {
    if (!context) OpenSslError::Throw("sha256 context");
    if (EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) OpenSslError::Throw("sha256 init");
}

Sha256::~Sha256() = default;

void Sha256::Update(std::span<const uint8_t> bytes) {
    if (bFinished) throw std::logic_error("Sha256::Update after Finish");
    // Comes after the bFinished check, so even an empty Update throws once Finish has run.
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) OpenSslError::Throw("sha256 update");
}

Sha256::Digest Sha256::Finish() {
    if (bFinished) throw std::logic_error("Sha256::Finish called twice");
    // Set before the final call, so the object stays closed even if that call throws.
    bFinished = true;
    Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1 || size != DIGEST_SIZE)
        OpenSslError::Throw("sha256 final");
    return digest;
}

Sha256::Digest Sha256::Of(std::span<const uint8_t> bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.Finish();
}

} // namespace volley
