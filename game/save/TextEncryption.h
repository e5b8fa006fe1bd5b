#pragma once
// TextEncryption: turns a readable text into an opaque one under a key text, for save-file
// names that show no asset names. Two-key Triple DES in ECB mode under MD5(key text), then
// Base64; deterministic by design, so the same name and key always give the same file name.
// This hides names from a casual look only; the containers carry the real protection.

#include <string>
#include <string_view>

namespace SO {

class TextEncryption {
public:
    TextEncryption() = delete;

    /// The Base64 text of the encrypted UTF-8 bytes of `plainString`, with every character
    /// other than letters, digits, '-' and '_' removed: safe as a file name, at most 11
    /// characters for an empty text. Never throws for any text (OpenSslError only if the
    /// library itself fails).
    static std::string Encrypt(std::string_view plainString, std::string_view keyStr);
    /// Inverse of the Base64 and cipher steps: takes a complete, unstripped Base64 text.
    /// Throws volley::OpenSslError for invalid Base64, a byte count not a multiple of 8, or bad
    /// padding (as a wrong key text usually gives).
    static std::string Decrypt(std::string_view encryptedString, std::string_view keyStr);

private:
    /// The 16-byte Triple DES key (K1 || K2; K3 = K1) for a key text.
    static std::string GetCryptoProvider(std::string_view keyStr);
    /// Keeps ASCII letters, digits, '-' and '_'. Its only input is Base64 text, so the wider
    /// Unicode letter classes never come into play; any other byte is dropped, which keeps
    /// file names plain ASCII.
    static std::string RemoveNonAlphanumericChars(std::string_view str);
};

} // namespace SO
