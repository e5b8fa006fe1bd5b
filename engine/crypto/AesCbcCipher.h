#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct evp_cipher_ctx_st;

namespace volley {

/// AES-256 in CBC mode with PKCS#7 padding, as a stream: feed any number of Update calls,
/// then exactly one Finish. Each call appends its output to `out`. Update outputs whole
/// blocks only (decryption keeps the last block back until Finish, since it may hold the
/// padding), so a caller streaming through a buffer of n bytes gets at most n + 16 bytes back
/// per call. Failures throw OpenSslError; a bad key or IV size throws std::invalid_argument.
class AesCbcCipher {
public:
    enum class Direction { D_Encrypt, D_Decrypt };

    static constexpr size_t KEY_SIZE = 32;
    static constexpr size_t IV_SIZE = 16;
    static constexpr size_t BLOCK_SIZE = 16;

    AesCbcCipher(Direction direction, std::span<const uint8_t> key, std::span<const uint8_t> iv);
    ~AesCbcCipher();
    AesCbcCipher(const AesCbcCipher&) = delete;
    AesCbcCipher& operator=(const AesCbcCipher&) = delete;

    void Update(std::span<const uint8_t> in, std::vector<uint8_t>& out);
    /// Encrypting: writes the padded last block. Decrypting: checks and strips the padding,
    /// throwing OpenSslError when the input was not whole blocks or the padding is invalid.
    void Finish(std::vector<uint8_t>& out);

private:
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> context;
    Direction direction;
    bool bFinished = false;
};

} // namespace volley
