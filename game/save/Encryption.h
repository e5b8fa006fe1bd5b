#pragma once
// Encryption: the encrypted container every save file is written in.
//
//   offset  size     field
//   0       16       IV, random, in clear
//   16      16       salt, random, in clear
//   32      16 * k   AES-256-CBC (PKCS#7) of the inner record, under
//                    PBKDF2-HMAC-SHA1(pass phrase as UTF-8, salt, 1000 iterations)[0..32)
//
//   inner record: length L (int64 LE) | FcTag (uint64 LE) | L payload bytes | SHA-256(payload)
//
// A container is 32 + 16 * ((48 + L) / 16 + 1) bytes: 96 for payloads of 0 to 15 bytes. The
// layout is plain enough that `openssl enc -aes-256-cbc` with the derived key decrypts it;
// tests/data/save/make_vectors.sh builds containers that way.
//
// A container ends where its padded record ends: bytes after it make it "File size mismatch"
// (or a padding error). The file forms stream through one buffer of BufferSize bytes; the byte
// forms, which the saves use, keep the payload in memory and never put it in a file in clear.
// The byte forms take the AES key from a KeySource, so a caller that reads or writes many
// containers under one pass phrase derives each key once (see SaveKeys).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace volley {
class AesCbcCipher;
}

class Encryption {
public:
    Encryption() = delete;

    /// Required in every container; a different value means a wrong pass phrase or a file that
    /// is not ours.
    static constexpr uint64_t FcTag = 0xFC7A1C5A7E5A4E01ULL;
    static constexpr int BufferSize = 131072;
    static constexpr int Iterations = 1000;
    static constexpr size_t KeySize = 32;
    static constexpr size_t NonceSize = 16;

    using Key = std::array<uint8_t, KeySize>;
    /// Fills `key` with the AES key for a container whose stored salt is `salt` (16 bytes).
    using KeySource = std::function<void(std::span<const uint8_t> salt, std::span<uint8_t> key)>;

    /// The IV and salt of one container. Real saves always draw a fresh IV.
    struct Nonces {
        std::array<uint8_t, NonceSize> iv{};
        std::array<uint8_t, NonceSize> salt{};
    };

    /// PBKDF2-HMAC-SHA1(password, salt, Iterations), the first KeySize bytes: the slow step.
    static void DeriveKey(std::string_view password, std::span<const uint8_t> salt, std::span<uint8_t> key);
    /// A KeySource that derives the key from `password` on every call.
    static KeySource KeysFrom(std::string_view password);
    /// Fresh random nonces.
    static Nonces NewNonces();

    /// The container of `payload`, whose key `key` must be the one derived for nonces.salt.
    static std::vector<uint8_t> EncryptBytes(std::span<const uint8_t> payload, std::span<const uint8_t> key,
                                             const Nonces& nonces);
    /// Reads the container `container` with the checks of DecryptFile, in the same order, and
    /// then one more: nothing may follow the padded record. `payload` receives the decrypted
    /// payload bytes, even when a check fails after them (as DecryptFile leaves them in its
    /// output file); it is empty when the tag check failed.
    static void DecryptBytes(std::span<const uint8_t> container, const KeySource& keys, std::vector<uint8_t>& payload);

    /// Writes a container holding the bytes of `inFile` to `outFile`. The container replaces
    /// `outFile` atomically (see volley::AtomicFile): a failure at any point leaves the old
    /// `outFile` intact. `inFile` and `outFile` may be the same path. Throws std::system_error
    /// for file errors and volley::OpenSslError for cryptography failures.
    static void EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password);
    /// Same with a given IV and salt, for reproducible output in tests. Reusing an IV and salt
    /// with the same pass phrase leaks whether payloads share a prefix: never do it for saves.
    static void EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password, const Nonces& nonces);

    /// Decrypts the container `inFile` into `outFile` (created or truncated). Checks come in
    /// this order, each raising CryptoHelpException:
    ///   tag differs                       "File destroyed"; outFile empty
    ///   stored length negative            "File size mismatch"; outFile empty
    ///   digest short or different         "File destroyed"; outFile holds the decrypted bytes
    ///   bytes copied differ from length   "File size mismatch"; outFile holds the bytes copied
    ///   data after the padded record      "File size mismatch"; outFile holds the payload
    /// The copy stops at the end of the decrypted data whatever the stored length says, so a
    /// crafted length cannot make it run on. A container too short to hold the length and tag
    /// throws volley::EndOfStreamError; ciphertext that is not whole blocks or has bad padding
    /// throws volley::OpenSslError; file errors throw std::system_error.
    static void DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password);

private:
    static std::unique_ptr<volley::AesCbcCipher> CreateRijndael(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                                bool bEncrypt);
    static std::vector<uint8_t> GenerateRandomBytes(int count);
    static bool CheckByteArrays(std::span<const uint8_t> b1, std::span<const uint8_t> b2);
};
