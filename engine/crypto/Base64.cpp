/*
 * Converts between bytes and Base64 text with OpenSSL. Encoding is a single block call, while
 * decoding runs a short-lived stream context through init, update and final. Both size the buffer
 * for the worst case first and shrink it to the reported count.
 */
#include "engine/crypto/Base64.h"

#include "engine/crypto/OpenSslError.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace volley {

namespace {

struct EncodeContextDeleter {
    void operator()(EVP_ENCODE_CTX* context) const { EVP_ENCODE_CTX_free(context); }
};

} // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    // Three bytes become four characters, so this bound keeps the text length within the int that
    // EVP returns.
    if (bytes.size() > size_t(INT_MAX) / 4 * 3) throw std::invalid_argument("Base64 input too large");
    // EVP_EncodeBlock writes no line breaks, unlike the EVP_Encode stream.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    static const unsigned char EMPTY = 0;
    // EVP_EncodeBlock also writes a closing NUL that its count leaves out: 5 bytes need a buffer
    // of 9 and return 8, and the resize drops the NUL.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        bytes.empty() ? &EMPTY : bytes.data(), static_cast<int>(bytes.size()));
    if (written < 0) OpenSslError::Throw("base64 encode");
    text.resize(static_cast<size_t>(written));
    return text;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (text.size() > INT_MAX) throw std::invalid_argument("Base64 input too large");
    // Thrown directly, since no OpenSSL call has failed and the error queue has nothing to add.
    if (text.size() % 4 != 0) throw OpenSslError("base64 decode failed: length is not a multiple of 4");
    // The EVP_Decode stream, unlike EVP_DecodeBlock, understands the '=' padding and reports
    // the true byte count.
    std::unique_ptr<EVP_ENCODE_CTX, EncodeContextDeleter> context(EVP_ENCODE_CTX_new());
    if (!context) OpenSslError::Throw("base64 context");
    EVP_DecodeInit(context.get());
    std::vector<uint8_t> bytes(text.size() / 4 * 3 + 3);
    int written = 0;
    int last = 0;
    static const unsigned char EMPTY = 0;
    const unsigned char* in = text.empty() ? &EMPTY : reinterpret_cast<const unsigned char*>(text.data());
    // Both 0 (end of data seen) and 1 (more may follow) mean success here; just a negative result
    // is an error.
    if (EVP_DecodeUpdate(context.get(), bytes.data(), &written, in, static_cast<int>(text.size())) < 0)
        OpenSslError::Throw("base64 decode");
    if (EVP_DecodeFinal(context.get(), bytes.data() + written, &last) != 1) OpenSslError::Throw("base64 decode final");
    bytes.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return bytes;
}

} // namespace volley
