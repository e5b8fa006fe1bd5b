/*
 * Hashes the key text to a cipher key that both directions share, then encrypts to Base64 or
 * reverses that. Only Encrypt strips characters afterwards, so Decrypt can't in general take its
 * result back.
 */
#include "game/save/TextEncryption.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/TripleDesEcb.h"

#include <cstdint>
#include <span>

namespace SO {

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string TextEncryption::GetCryptoProvider(std::string_view keyStr) {
    const std::array<uint8_t, 16> digest = volley::Md5(Bytes(keyStr));
    // The digest is raw bytes and may contain zeros, so the length is passed explicitly; otherwise
    // the key would end at the first zero.
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string TextEncryption::Encrypt(std::string_view plainString, std::string_view keyStr) {
    const std::string key = GetCryptoProvider(keyStr);
    const std::vector<uint8_t> encrypted = volley::TripleDesEcbEncrypt(Bytes(key), Bytes(plainString));
    // Base64 can contain '/', which would split the file name into folders. An empty text still
    // encrypts to one 8-byte padding block: 12 Base64 characters, less the final '='.
    return RemoveNonAlphanumericChars(volley::Base64Encode(encrypted));
}

std::string TextEncryption::Decrypt(std::string_view encryptedString, std::string_view keyStr) {
    const std::string key = GetCryptoProvider(keyStr);
    const std::vector<uint8_t> bytes = volley::Base64Decode(encryptedString);
    const std::vector<uint8_t> plain = volley::TripleDesEcbDecrypt(Bytes(key), bytes);
    return std::string(plain.begin(), plain.end());
}

std::string TextEncryption::RemoveNonAlphanumericChars(std::string_view str) {
    std::string kept;
    kept.reserve(str.size());
    for (char c : str) {
        const bool bKeep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (bKeep) kept += c;
    }
    return kept;
}

} // namespace SO
