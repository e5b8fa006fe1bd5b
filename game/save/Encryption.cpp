/*
 * Writes and reads pass-phrase-encrypted containers, for files and for bytes in memory. The
 * writers share EncryptContainer, which pulls payload chunks from one callback and pushes
 * ciphertext to another. The readers share DecryptContainer, which takes IV and salt straight from
 * a CipherSource, asks the KeySource for the key, then reads the rest through a DecryptingStream
 * and hands the payload to a PayloadSink. The reads must follow the record's order: header,
 * payload, digest, then one more read that must find nothing. Payload reaches the sink before the
 * digest is checked, so it counts as verified only once the call returns without throwing.
 */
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

// Stdio may fail without setting errno, so a zero becomes io_error instead of an error code that
// means success. Callers set errno to 0 before the operation, or an older failure could be
// reported as theirs.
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

// A short count is an error only if ferror says so; otherwise it is the end of the file. A result
// of 0 is what ends the loops of both the encrypting and the decrypting side.
size_t ReadChunk(std::FILE* file, uint8_t* buffer, size_t size, const std::filesystem::path& path) {
    errno = 0;
    const size_t count = std::fread(buffer, 1, size, file);
    if (count < size && std::ferror(file)) throw std::system_error(LastError(), "cannot read " + path.string());
    return count;
}

bool CheckDigest(std::span<const uint8_t> stored, std::span<const uint8_t> computed) {
    return volley::EqualConstantTime(stored, computed);
}

void WriteChunk(std::FILE* file, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
    if (bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::system_error(LastError(), "cannot write " + path.string());
}

// Where the ciphertext comes from: a file or bytes in memory.
class CipherSource {
public:
    virtual ~CipherSource() = default;
    /// Up to out.size() bytes; 0 at the end.
    virtual size_t Read(std::span<uint8_t> out) = 0;
};

// Borrows both the file and the path: the path is held by reference, so both must outlive the
// source.
class FileSource : public CipherSource {
public:
    FileSource(std::FILE* source, const std::filesystem::path& sourcePath) : file(source), path(sourcePath) {}
    size_t Read(std::span<uint8_t> out) override { return ReadChunk(file, out.data(), out.size(), path); }

private:
    std::FILE* file;
    const std::filesystem::path& path;
};

// Views the caller's bytes without copying them; each Read cuts what it returned off the front, so
// an empty view is the end.
class MemorySource : public CipherSource {
public:
    explicit MemorySource(std::span<const uint8_t> source) : bytes(source) {}
    size_t Read(std::span<uint8_t> out) override {
        const size_t count = std::min(out.size(), bytes.size());
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (count > 0) std::memcpy(out.data(), bytes.data(), count);
        bytes = bytes.subspan(count);
        return count;
    }

private:
    std::span<const uint8_t> bytes;
};

// Where the payload goes. End() runs after the last payload byte, before the digest check.
class PayloadSink {
public:
    virtual ~PayloadSink() = default;
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    virtual void End() {}
};

// Owns the file. If decryption throws before End(), the handle still closes the file but reports
// no error; write errors that show only at flush or close are reported by End() alone.
class FileSink : public PayloadSink {
public:
    FileSink(FileHandle handle, const std::filesystem::path& filePath) : file(std::move(handle)), path(filePath) {}
    void Write(std::span<const uint8_t> bytes) override { WriteChunk(file.get(), bytes, path); }
    void End() override {
        errno = 0;
        // Ownership is given up before closing, because fclose ends the stream even when it fails
        // and the handle must not close it a second time.
        std::FILE* closing = file.release();
        const bool bFlushed = std::fflush(closing) == 0;
        // Taken before fclose, which may overwrite errno. If both calls fail, the flush error is
        // the one reported.
        const std::error_code flushError = bFlushed ? std::error_code() : LastError();
        const bool bClosed = std::fclose(closing) == 0;
        if (!bFlushed || !bClosed) throw std::system_error(bFlushed ? LastError() : flushError, "cannot write " + path.string());
    }

private:
    FileHandle file;
    const std::filesystem::path& path;
};

class MemorySink : public PayloadSink {
public:
    explicit MemorySink(std::vector<uint8_t>& target) : bytes(target) {}
    void Write(std::span<const uint8_t> chunk) override { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); }

private:
    std::vector<uint8_t>& bytes;
};

// Decrypts the ciphertext on demand, one buffer at a time.
class DecryptingStream {
public:
    DecryptingStream(CipherSource& source, AesCbcCipher& decryptor)
        : in(source), cipher(decryptor), cipherBuffer(Encryption::BufferSize) {
        // Room for a full buffer plus one block, since the cipher can hold back a block from one
        // call and deliver it with the next.
        plain.reserve(Encryption::BufferSize + AesCbcCipher::BLOCK_SIZE);
    }

    // Up to out.size() bytes; fewer only at the end of the decrypted data.
    size_t Read(std::span<uint8_t> out) {
        size_t copied = 0;
        while (copied < out.size()) {
            // True at the start as well (0 == 0), so the first Read triggers the first Refill. A
            // refill may yield no bytes, for instance when the cipher holds back the only block it
            // got, so the loop tests again instead of assuming there is data.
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
    // Runs only when `plain` has been read to its end, so clearing it loses nothing. The last
    // refill can still add bytes through Finish; Read hands those out before bEnded stops it.
    void Refill() {
        plain.clear();
        position = 0;
        const size_t count = in.Read(cipherBuffer);
        if (count == 0) {
            // Checks and strips the padding; throws on a partial block or bad padding.
            cipher.Finish(plain);
            bEnded = true;
            return;
        }
        cipher.Update(std::span<const uint8_t>(cipherBuffer.data(), count), plain);
    }

    CipherSource& in;
    AesCbcCipher& cipher;
    std::vector<uint8_t> cipherBuffer;
    std::vector<uint8_t> plain;
    size_t position = 0;
    bool bEnded = false;
};

// Holds a derived key and wipes it when it goes.
struct KeyBuffer {
    Encryption::Key bytes{};
    KeyBuffer() = default;
    KeyBuffer(const KeyBuffer&) = delete;
    KeyBuffer& operator=(const KeyBuffer&) = delete;
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on an object that is
    // about to die. As a destructor it also runs when key derivation or cipher setup throws.
    ~KeyBuffer() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// The one reader behind DecryptFile and DecryptBytes.
void DecryptContainer(CipherSource& in, PayloadSink& out, const Encryption::KeySource& keys,
                      std::unique_ptr<AesCbcCipher> (*makeCipher)(std::span<const uint8_t>, std::span<const uint8_t>)) {
    // Counts are not checked: a short file leaves zeros here and fails at the tag check or
    // earlier, as damaged data should.
    std::array<uint8_t, Encryption::NonceSize> iv{};
    std::array<uint8_t, Encryption::NonceSize> salt{};
    // IV and salt are in clear, so they are read from the source itself, before the
    // DecryptingStream starts taking ciphertext from it.
    in.Read(iv);
    in.Read(salt);

    // Declared outside the block so that it outlives the raw key, which is wiped at the closing
    // brace, before any payload is decrypted.
    std::unique_ptr<AesCbcCipher> cipher;
    {
        KeyBuffer key;
        keys(salt, key.bytes);
        cipher = makeCipher(key.bytes, iv);
    }
    DecryptingStream stream(in, *cipher);
    volley::Sha256 digest;

    uint8_t header[16];
    const size_t headerCount = stream.Read(header);
    if (headerCount != sizeof header)
        throw volley::EndOfStreamError("the container ends before its length and tag (" + std::to_string(headerCount) +
                                       " of 16 bytes)");
    const int64_t length = static_cast<int64_t>(volley::BinaryReader::DecodeUInt64(header));
    const uint64_t tag = volley::BinaryReader::DecodeUInt64(header + 8);
    // Checked before the length: under a wrong key both fields are noise, and the tag is the one
    // with a known value.
    if (tag != Encryption::FcTag) throw CryptoHelpException("File destroyed");
    if (length < 0) throw CryptoHelpException("File size mismatch");

    // Counted in 64 bits and bounded by the data actually there, not by the stored length.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(length, Encryption::BufferSize)));
    int64_t copied = 0;
    // A length of 300000 is read as 131072, 131072 and 37856 bytes. A length of 0 skips the loop,
    // and the digest is then that of empty input.
    while (copied < length) {
        const int64_t wanted = std::min<int64_t>(length - copied, Encryption::BufferSize);
        const size_t count = stream.Read(std::span<uint8_t>(buffer.data(), static_cast<size_t>(wanted)));
        // The decrypted data ended before the stored length was reached. A length that is too
        // large also eats into the digest: 8 too many leaves 24 of its 32 bytes, which the check
        // below reports as "File destroyed".
        if (count == 0) break;
        const std::span<const uint8_t> chunk(buffer.data(), count);
        out.Write(chunk);
        digest.Update(chunk);
        copied += static_cast<int64_t>(count);
    }
    const volley::Sha256::Digest computed = digest.Finish();
    // Ends the sink first, so a failed flush or close surfaces as a file error even if the digest
    // would not match either.
    out.End();

    std::array<uint8_t, volley::Sha256::DIGEST_SIZE> stored{};
    const size_t storedCount = stream.Read(stored);
    if (storedCount < stored.size() || !CheckDigest(stored, computed)) throw CryptoHelpException("File destroyed");
    if (copied != length) throw CryptoHelpException("File size mismatch");
    // The record ends with the digest: whatever follows (whole blocks appended to a container)
    // is not part of the save. Reading on also checks the padding of the last block.
    uint8_t extra = 0;
    if (stream.Read(std::span<uint8_t>(&extra, 1)) != 0) throw CryptoHelpException("File size mismatch");
}

// Writes IV, salt and the encrypted record of the payload that `next` hands out chunk by chunk.
template <typename Emit, typename Next>
void EncryptContainer(uint64_t length, std::span<const uint8_t> key, const Encryption::Nonces& nonces, Emit emit,
                      Next next) {
    // `length` is written ahead of the payload, so it must equal the total number of bytes `next`
    // will hand out. An empty chunk from `next` means the end.
    auto cipher = std::make_unique<AesCbcCipher>(AesCbcCipher::Direction::D_Encrypt, key, nonces.iv);
    emit(std::span<const uint8_t>(nonces.iv));
    emit(std::span<const uint8_t>(nonces.salt));
    volley::Sha256 digest;
    std::vector<uint8_t> encrypted;
    encrypted.reserve(Encryption::BufferSize + AesCbcCipher::BLOCK_SIZE);
    uint8_t header[16];
    volley::BinaryWriter::EncodeUInt64(length, header);
    volley::BinaryWriter::EncodeUInt64(Encryption::FcTag, header + 8);
    // The encrypted header stays in `encrypted` and goes out with the first chunk, or with the
    // digest when the payload is empty.
    cipher->Update(header, encrypted);
    for (std::span<const uint8_t> chunk = next(); !chunk.empty(); chunk = next()) {
        // The digest covers the payload alone, not length or tag; DecryptContainer computes it
        // over the same bytes.
        digest.Update(chunk);
        cipher->Update(chunk, encrypted);
        emit(std::span<const uint8_t>(encrypted));
        encrypted.clear();
    }
    const volley::Sha256::Digest hash = digest.Finish();
    cipher->Update(hash, encrypted);
    // Padding adds 1 to 16 bytes, a whole block when the record already fills its blocks. For 16
    // payload bytes the record is 16 + 16 + 32 = 64, padded to 80, and the container has 112
    // bytes.
    cipher->Finish(encrypted);
    emit(std::span<const uint8_t>(encrypted));
}

} // namespace

std::unique_ptr<AesCbcCipher> Encryption::CreateRijndael(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                        bool bEncrypt) {
    auto direction = bEncrypt ? AesCbcCipher::Direction::D_Encrypt : AesCbcCipher::Direction::D_Decrypt;
    // The cipher keeps its own schedule; the caller wipes the raw key.
    return std::make_unique<AesCbcCipher>(direction, key, iv);
}

void Encryption::DeriveKey(std::string_view password, std::span<const uint8_t> salt, std::span<uint8_t> key) {
    volley::Pbkdf2HmacSha1(password, salt, Iterations, key);
}

// The lambda keeps its own copy of the pass phrase, so the KeySource may outlive the view it was
// made from.
Encryption::KeySource Encryption::KeysFrom(std::string_view password) {
    return [pass = std::string(password)](std::span<const uint8_t> salt, std::span<uint8_t> key) {
        DeriveKey(pass, salt, key);
    };
}

Encryption::Nonces Encryption::NewNonces() {
    Nonces nonces;
    const std::vector<uint8_t> iv = GenerateRandomBytes(int(NonceSize));
    const std::vector<uint8_t> salt = GenerateRandomBytes(int(NonceSize));
    std::memcpy(nonces.iv.data(), iv.data(), NonceSize);
    std::memcpy(nonces.salt.data(), salt.data(), NonceSize);
    return nonces;
}

// `count` must not be negative: the cast would turn it into a huge size.
std::vector<uint8_t> Encryption::GenerateRandomBytes(int count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    volley::FillSecureRandom(bytes);
    return bytes;
}

bool Encryption::CheckByteArrays(std::span<const uint8_t> b1, std::span<const uint8_t> b2) {
    return volley::EqualConstantTime(b1, b2);
}

std::vector<uint8_t> Encryption::EncryptBytes(std::span<const uint8_t> payload, std::span<const uint8_t> key,
                                              const Nonces& nonces) {
    std::vector<uint8_t> container;
    // This is the exact final size, so the inserts below do not reallocate. For 20 bytes: 32 + 16
    // * (68 / 16 + 1) = 32 + 80 = 112.
    container.reserve(2 * NonceSize + 16 * ((48 + payload.size()) / 16 + 1));
    bool bHanded = false;
    EncryptContainer(
        payload.size(), key, nonces, [&](std::span<const uint8_t> bytes) { container.insert(container.end(), bytes.begin(), bytes.end()); },
        [&]() {
            // The whole payload is one chunk, and the second call returns the empty span that ends
            // the loop. An empty payload ends it on the first call.
            if (bHanded) return std::span<const uint8_t>();
            bHanded = true;
            return payload;
        });
    return container;
}

void Encryption::DecryptBytes(std::span<const uint8_t> container, const KeySource& keys, std::vector<uint8_t>& payload) {
    // MemorySink appends, so old contents must go first; a failure before the first payload byte
    // then leaves `payload` empty. `container` must not view the bytes of `payload` itself.
    payload.clear();
    MemorySource in(container);
    MemorySink out(payload);
    // DecryptContainer is a free function and cannot call the private CreateRijndael. A lambda
    // inside a member can, and having no captures it converts to the function pointer expected.
    DecryptContainer(in, out, keys, [](std::span<const uint8_t> key, std::span<const uint8_t> iv) {
        return CreateRijndael(key, iv, false);
    });
}

void Encryption::EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    EncryptFile(inFile, outFile, password, NewNonces());
}

void Encryption::EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password, const Nonces& nonces) {
    FileHandle in = Open(inFile, "rb", "cannot open");
    std::error_code sizeError;
    const uintmax_t length = std::filesystem::file_size(inFile, sizeError);
    if (sizeError) throw std::system_error(sizeError, "cannot read the size of " + inFile.string());

    KeyBuffer key;
    DeriveKey(password, nonces.salt, key.bytes);
    volley::AtomicFile out(outFile);
    std::vector<uint8_t> buffer(BufferSize);
    EncryptContainer(
        static_cast<uint64_t>(length), key.bytes, nonces, [&](std::span<const uint8_t> bytes) { out.Write(bytes); },
        [&]() {
            // The returned span points into `buffer` and holds only until the next call, which
            // overwrites it. EncryptContainer hashes and encrypts each chunk before asking for
            // another.
            const size_t count = ReadChunk(in.get(), buffer.data(), buffer.size(), inFile);
            return std::span<const uint8_t>(buffer.data(), count);
        });
    // Must stay last: a throw in any step above leaves without committing.
    out.Commit();
}

void Encryption::DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    // Opened before the output, so a missing input throws while `outFile` is still untouched. The
    // two paths must differ here, because mode "wb" empties `outFile` before the container is
    // read.
    FileHandle in = Open(inFile, "rb", "cannot open");
    FileSink out(Open(outFile, "wb", "cannot create"), outFile);
    FileSource source(in.get(), inFile);
    DecryptContainer(source, out, KeysFrom(password), [](std::span<const uint8_t> key, std::span<const uint8_t> iv) {
        return CreateRijndael(key, iv, false);
    });
}
