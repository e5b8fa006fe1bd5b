#pragma once
// What one fuzz input means for the save code, shared by the libFuzzer target
// (save_fuzz.cpp) and the corpus replay in the unit tests.
//
// Byte 0 picks how the rest becomes a container, so that inputs get past the cipher and reach
// the checks behind it:
//   0  the rest is the container file itself (framing: short files, ragged blocks, bad IVs)
//   1  the rest is the inner record in clear; it is encrypted here (length, tag, digest)
//   2  the rest is a stored length (8 bytes, little-endian, signed) and then the payload; the
//      record gets the right tag and digest, so only the length can be wrong
//
// Each check returns "" when every rule held, else which rule broke.

#include "game/save/CryptoHelpException.h"
#include "game/save/Encryption.h"
#include "game/save/Resource.h"

#include "engine/crypto/AesCbcCipher.h"
#include "engine/crypto/OpenSslError.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Sha256.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace savefuzz {

inline constexpr uint8_t IV_SALT[32] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

struct Container {
    std::vector<uint8_t> bytes;
    // Mode 2 only: the payload and the length stored for it.
    std::optional<std::vector<uint8_t>> payload;
    int64_t storedLength = 0;
};

inline std::vector<uint8_t> EncryptRecord(std::span<const uint8_t> record, const std::string& password) {
    const std::span<const uint8_t> iv(IV_SALT, 16);
    const std::span<const uint8_t> salt(IV_SALT + 16, 16);
    // The salt is fixed, so the key is too: derive it once per pass phrase.
    static std::string keyPassword;
    static std::array<uint8_t, volley::AesCbcCipher::KEY_SIZE> key{};
    if (keyPassword.empty() || keyPassword != password) {
        volley::Pbkdf2HmacSha1(password, salt, Encryption::Iterations, key);
        keyPassword = password;
    }
    volley::AesCbcCipher cipher(volley::AesCbcCipher::Direction::D_Encrypt, key, iv);
    std::vector<uint8_t> out(IV_SALT, IV_SALT + 32);
    cipher.Update(record, out);
    cipher.Finish(out);
    return out;
}

inline Container BuildContainer(std::span<const uint8_t> data, const std::string& password) {
    Container result;
    if (data.empty()) return result;
    const uint8_t mode = data[0] % 3;
    const std::span<const uint8_t> rest = data.subspan(1);
    if (mode == 0) {
        result.bytes.assign(rest.begin(), rest.end());
    } else if (mode == 1) {
        result.bytes = EncryptRecord(rest, password);
    } else {
        uint8_t length[8] = {};
        const size_t lengthBytes = rest.size() < 8 ? rest.size() : 8;
        for (size_t i = 0; i < lengthBytes; ++i) length[i] = rest[i];
        result.storedLength = static_cast<int64_t>(volley::BinaryReader::DecodeUInt64(length));
        result.payload.emplace(rest.begin() + static_cast<std::ptrdiff_t>(lengthBytes), rest.end());
        std::vector<uint8_t> record(16);
        volley::BinaryWriter::EncodeUInt64(static_cast<uint64_t>(result.storedLength), record.data());
        volley::BinaryWriter::EncodeUInt64(Encryption::FcTag, record.data() + 8);
        record.insert(record.end(), result.payload->begin(), result.payload->end());
        const volley::Sha256::Digest digest = volley::Sha256::Of(*result.payload);
        record.insert(record.end(), digest.begin(), digest.end());
        result.bytes = EncryptRecord(record, password);
    }
    return result;
}

inline void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The file's bytes; none when it is missing or unreadable.
inline std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::optional<std::string> bytes;
    try {
        bytes = volley::ReadWholeFile(file);
    } catch (const std::exception&) {
    }
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

enum class Verdict { V_Accepted, V_Rejected, V_FileError };

struct Outcome {
    Verdict verdict = Verdict::V_Accepted;
    std::string message;
    std::vector<uint8_t> plain;
};

/// DecryptFile on `box` into `plain`; anything but the documented error kinds is a failure.
inline Outcome Decrypt(const std::filesystem::path& box, const std::filesystem::path& plain, const std::string& password,
                       std::string& failure) {
    Outcome outcome;
    try {
        Encryption::DecryptFile(box, plain, password);
    } catch (const CryptoHelpException& e) {
        outcome.verdict = Verdict::V_Rejected;
        outcome.message = e.what();
    } catch (const volley::OpenSslError& e) {
        outcome.verdict = Verdict::V_Rejected;
    } catch (const volley::EndOfStreamError& e) {
        outcome.verdict = Verdict::V_Rejected;
    } catch (const std::system_error& e) {
        outcome.verdict = Verdict::V_FileError;
    } catch (const std::exception& e) {
        failure = std::string("DecryptFile raised an undocumented error: ") + e.what();
    }
    outcome.plain = ReadFile(plain);
    return outcome;
}

/// Runs DecryptFile on the container of `data` in the folder `work`.
inline std::string CheckDecrypt(std::span<const uint8_t> data, const std::filesystem::path& work, const std::string& password) {
    const Container container = BuildContainer(data, password);
    WriteFile(work / "box", container.bytes);
    std::string failure;
    const Outcome outcome = Decrypt(work / "box", work / "plain", password, failure);
    if (!failure.empty()) return failure;
    if (outcome.verdict == Verdict::V_FileError) return "DecryptFile reported a file error for a readable container";
    if (outcome.verdict == Verdict::V_Accepted && container.bytes.size() != 32 + 16 * ((48 + outcome.plain.size()) / 16 + 1))
        return "an accepted container's size does not match its payload";
    if (container.payload) {
        const bool bHonest = container.storedLength == static_cast<int64_t>(container.payload->size());
        if (bHonest && outcome.verdict != Verdict::V_Accepted) return "a well-formed container was rejected";
        if (bHonest && outcome.plain != *container.payload) return "the payload did not come back unchanged";
        if (!bHonest && outcome.verdict == Verdict::V_Accepted) return "a wrong stored length was accepted";
        if (container.storedLength < 0 && outcome.message != "File size mismatch")
            return "a negative length gave \"" + outcome.message + "\", not \"File size mismatch\"";
        if (container.storedLength < 0 && !outcome.plain.empty()) return "a negative length wrote payload bytes";
    }
    return "";
}

/// Puts the container of `data` in place as `coins`'s save file and enables the asset, as a
/// game start does. `coins` must be enabled once already (its paths set).
inline std::string CheckLoad(std::span<const uint8_t> data, Resource& coins, const std::filesystem::path& work,
                             const std::string& password) {
    const Container container = BuildContainer(data, password);
    const std::filesystem::path save = coins.FilePath();
    if (save.empty()) return "the asset has no save path";
    std::error_code ignored;
    std::filesystem::create_directories(save.parent_path(), ignored);
    WriteFile(save, container.bytes);
    std::string failure;
    const Outcome expected = Decrypt(save, work / "expected", password, failure);
    if (!failure.empty()) return failure;
    if (expected.verdict == Verdict::V_FileError) return "the save file could not be put in place";
    const int before = coins.Amount();
    coins.Enable();

    if (std::filesystem::exists(coins.TempFilePath(), ignored)) return "the plain temporary file was left behind";
    if (expected.verdict == Verdict::V_Rejected) {
        if (std::filesystem::exists(save, ignored)) return "a rejected save stayed in place";
        if (ReadFile(coins.DamagedFilePath()) != container.bytes) return "the rejected save was not moved aside whole";
        if (coins.Amount() != before) return "a rejected save changed the amount";
        std::filesystem::remove(coins.DamagedFilePath(), ignored);
    } else if (expected.verdict == Verdict::V_Accepted) {
        if (!std::filesystem::exists(save, ignored)) return "an accepted save was moved";
        const int wanted = expected.plain.size() >= 4
                               ? static_cast<int32_t>(volley::BinaryReader::DecodeUInt32(expected.plain.data()))
                               : before;
        if (coins.Amount() != wanted) return "the amount is not the payload's first four bytes";
    }
    std::filesystem::remove(save, ignored);
    return "";
}

} // namespace savefuzz
