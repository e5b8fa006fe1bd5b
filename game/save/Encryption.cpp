#include "game/save/Encryption.h"

#include "game/save/CryptoHelpException.h"

#include "engine/crypto/AesCbcCipher.h"
#include "engine/crypto/ConstantTime.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/Sha256.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

using volley::AesCbcCipher;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::error_code LastError() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

FileHandle Open(const std::filesystem::path& path, const char* mode, const char* action) {
    errno = 0;
    FileHandle file(std::fopen(path.string().c_str(), mode));
    if (!file) throw std::system_error(LastError(), std::string(action) + " " + path.string());
    return file;
}

size_t ReadChunk(std::FILE* file, uint8_t* buffer, size_t size, const std::filesystem::path& path) {
    errno = 0;
    const size_t count = std::fread(buffer, 1, size, file);
    if (count < size && std::ferror(file)) throw std::system_error(LastError(), "cannot read " + path.string());
    return count;
}

void WriteChunk(std::FILE* file, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    if (bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::system_error(LastError(), "cannot write " + path.string());
}

// Decrypts the ciphertext of an open container on demand, one buffer at a time.
class DecryptingStream {
public:
    DecryptingStream(std::FILE* source, const std::filesystem::path& sourcePath, AesCbcCipher& decryptor)
        : file(source), path(sourcePath), cipher(decryptor), cipherBuffer(Encryption::BufferSize) {
        plain.reserve(Encryption::BufferSize + AesCbcCipher::BLOCK_SIZE);
    }

    // Up to out.size() bytes; fewer only at the end of the decrypted data.
    size_t Read(std::span<uint8_t> out) {
        size_t copied = 0;
        while (copied < out.size()) {
            if (position == plain.size()) {
                if (bEnded) break;
                Refill();
                continue;
            }
            const size_t count = std::min(out.size() - copied, plain.size() - position);
            std::memcpy(out.data() + copied, plain.data() + position, count);
            position += count;
            copied += count;
        }
        return copied;
    }

private:
    void Refill() {
        plain.clear();
        position = 0;
        const size_t count = ReadChunk(file, cipherBuffer.data(), cipherBuffer.size(), path);
        if (count == 0) {
            // Checks and strips the padding; throws on a partial block or bad padding.
            cipher.Finish(plain);
            bEnded = true;
            return;
        }
        cipher.Update(std::span<const uint8_t>(cipherBuffer.data(), count), plain);
    }

    std::FILE* file;
    const std::filesystem::path& path;
    AesCbcCipher& cipher;
    std::vector<uint8_t> cipherBuffer;
    std::vector<uint8_t> plain;
    size_t position = 0;
    bool bEnded = false;
};

} // namespace

std::unique_ptr<AesCbcCipher> Encryption::CreateRijndael(std::string_view password, std::span<const uint8_t> salt,
                                                        std::span<const uint8_t> iv, bool bEncrypt) {
    std::array<uint8_t, AesCbcCipher::KEY_SIZE> key{};
    volley::Pbkdf2HmacSha1(password, salt, Iterations, key);
    auto direction = bEncrypt ? AesCbcCipher::Direction::D_Encrypt : AesCbcCipher::Direction::D_Decrypt;
    std::unique_ptr<AesCbcCipher> cipher;
    try {
        cipher = std::make_unique<AesCbcCipher>(direction, key, iv);
    } catch (...) {
        OPENSSL_cleanse(key.data(), key.size());
        throw;
    }
    // The cipher keeps its own schedule; the raw key need not outlive this call.
    OPENSSL_cleanse(key.data(), key.size());
    return cipher;
}

std::vector<uint8_t> Encryption::GenerateRandomBytes(int count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    volley::FillSecureRandom(bytes);
    return bytes;
}

bool Encryption::CheckByteArrays(std::span<const uint8_t> b1, std::span<const uint8_t> b2) {
    return volley::EqualConstantTime(b1, b2);
}

void Encryption::EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    Nonces nonces;
    const std::vector<uint8_t> iv = GenerateRandomBytes(16);
    const std::vector<uint8_t> salt = GenerateRandomBytes(16);
    std::memcpy(nonces.iv.data(), iv.data(), 16);
    std::memcpy(nonces.salt.data(), salt.data(), 16);
    EncryptFile(inFile, outFile, password, nonces);
}

void Encryption::EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password, const Nonces& nonces) {
    FileHandle in = Open(inFile, "rb", "cannot open");
    std::error_code sizeError;
    const uintmax_t length = std::filesystem::file_size(inFile, sizeError);
    if (sizeError) throw std::system_error(sizeError, "cannot read the size of " + inFile.string());

    std::unique_ptr<AesCbcCipher> cipher = CreateRijndael(password, nonces.salt, nonces.iv, true);
    volley::AtomicFile out(outFile);
    out.Write(nonces.iv);
    out.Write(nonces.salt);

    volley::Sha256 digest;
    std::vector<uint8_t> buffer(BufferSize);
    std::vector<uint8_t> encrypted;
    encrypted.reserve(BufferSize + AesCbcCipher::BLOCK_SIZE);

    uint8_t header[16];
    volley::BinaryWriter::EncodeUInt64(static_cast<uint64_t>(length), header);
    volley::BinaryWriter::EncodeUInt64(FcTag, header + 8);
    cipher->Update(header, encrypted);
    while (size_t count = ReadChunk(in.get(), buffer.data(), buffer.size(), inFile)) {
        const std::span<const uint8_t> chunk(buffer.data(), count);
        digest.Update(chunk);
        cipher->Update(chunk, encrypted);
        out.Write(encrypted);
        encrypted.clear();
    }
    const volley::Sha256::Digest hash = digest.Finish();
    cipher->Update(hash, encrypted);
    cipher->Finish(encrypted);
    out.Write(encrypted);
    out.Commit();
}

void Encryption::DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    FileHandle in = Open(inFile, "rb", "cannot open");
    FileHandle out = Open(outFile, "wb", "cannot create");

    // Counts are not checked: a short file leaves zeros here and fails at the tag check or
    // earlier, as damaged data should.
    std::array<uint8_t, 16> iv{};
    std::array<uint8_t, 16> salt{};
    ReadChunk(in.get(), iv.data(), iv.size(), inFile);
    ReadChunk(in.get(), salt.data(), salt.size(), inFile);

    std::unique_ptr<AesCbcCipher> cipher = CreateRijndael(password, salt, iv, false);
    DecryptingStream stream(in.get(), inFile, *cipher);
    volley::Sha256 digest;

    uint8_t header[16];
    const size_t headerCount = stream.Read(header);
    if (headerCount != sizeof header)
        throw volley::EndOfStreamError("the container ends before its length and tag (" + std::to_string(headerCount) +
                                       " of 16 bytes)");
    const int64_t length = static_cast<int64_t>(volley::BinaryReader::DecodeUInt64(header));
    const uint64_t tag = volley::BinaryReader::DecodeUInt64(header + 8);
    if (tag != FcTag) throw CryptoHelpException("File destroyed");
    if (length < 0) throw CryptoHelpException("File size mismatch");

    // Counted in 64 bits and bounded by the data actually there, not by the stored length.
    std::vector<uint8_t> buffer(BufferSize);
    int64_t copied = 0;
    while (copied < length) {
        const int64_t wanted = std::min<int64_t>(length - copied, BufferSize);
        const size_t count = stream.Read(std::span<uint8_t>(buffer.data(), static_cast<size_t>(wanted)));
        if (count == 0) break;
        const std::span<const uint8_t> chunk(buffer.data(), count);
        WriteChunk(out.get(), chunk, outFile);
        digest.Update(chunk);
        copied += static_cast<int64_t>(count);
    }
    const volley::Sha256::Digest computed = digest.Finish();
    errno = 0;
    std::FILE* closing = out.release();
    const bool bFlushed = std::fflush(closing) == 0;
    const std::error_code flushError = bFlushed ? std::error_code() : LastError();
    const bool bClosed = std::fclose(closing) == 0;
    if (!bFlushed || !bClosed)
        throw std::system_error(bFlushed ? LastError() : flushError, "cannot write " + outFile.string());

    std::array<uint8_t, volley::Sha256::DIGEST_SIZE> stored{};
    const size_t storedCount = stream.Read(stored);
    if (storedCount < stored.size() || !CheckByteArrays(stored, computed)) throw CryptoHelpException("File destroyed");
    if (copied != length) throw CryptoHelpException("File size mismatch");
}
