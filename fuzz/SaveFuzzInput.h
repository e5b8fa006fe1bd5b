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
// Containers are read in memory with keys derived once per run (FuzzKeys), so an input costs
// parsing, not PBKDF2: the fuzz salt and the test vectors' salt get their real keys, any
// other salt a fixed stand-in key (a raw container under it parses like one under a wrong
// pass phrase). The save load (CheckLoad) runs only for containers with a real key.
//
// Each check returns "" when every rule held, else which rule broke.

#include "game/save/CryptoHelpException.h"
#include "game/save/Encryption.h"
#include "game/save/Resource.h"

#include "engine/crypto/AesCbcCipher.h"
#include "engine/crypto/OpenSslError.h"
#include "engine/crypto/Sha256.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"

#include <algorithm>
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

// The salt of make_vectors.sh, so the raw seeds made from its containers decrypt.
inline constexpr uint8_t VECTOR_SALT[16] = {0xf0, 0xe1, 0xd2, 0xc3, 0xb4, 0xa5, 0x96, 0x87,
                                            0x78, 0x69, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e, 0x0f};

class FuzzKeys {
public:
    explicit FuzzKeys(const std::string& pass) : password(pass) {
        Encryption::DeriveKey(password, std::span<const uint8_t>(IV_SALT + 16, 16), fuzzKey);
        Encryption::DeriveKey(password, VECTOR_SALT, vectorKey);
    }
    /// The keys of one pass phrase, derived on first use.
    static FuzzKeys& For(const std::string& password) {
        static std::optional<FuzzKeys> keys;
        if (!keys || keys->password != password) keys.emplace(password);
        return *keys;
    }

    static bool IsFuzzSalt(std::span<const uint8_t> salt) { return std::equal(salt.begin(), salt.end(), IV_SALT + 16); }
    static bool IsVectorSalt(std::span<const uint8_t> salt) { return std::equal(salt.begin(), salt.end(), VECTOR_SALT); }
    /// Whether the key handed out for `salt` is the one a real reader would derive.
    static bool IsReal(std::span<const uint8_t> salt) { return salt.size() == 16 && (IsFuzzSalt(salt) || IsVectorSalt(salt)); }

    const Encryption::Key& FuzzKey() const { return fuzzKey; }
    Encryption::KeySource Source() const {
        return [this](std::span<const uint8_t> salt, std::span<uint8_t> key) {
            const Encryption::Key& chosen = IsVectorSalt(salt) ? vectorKey : fuzzKey;
            std::copy(chosen.begin(), chosen.end(), key.begin());
        };
    }

private:
    std::string password;
    Encryption::Key fuzzKey{};
    Encryption::Key vectorKey{};
};

inline std::vector<uint8_t> EncryptRecord(std::span<const uint8_t> record, const std::string& password) {
    const std::span<const uint8_t> iv(IV_SALT, 16);
    volley::AesCbcCipher cipher(volley::AesCbcCipher::Direction::D_Encrypt, FuzzKeys::For(password).FuzzKey(), iv);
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

/// DecryptBytes on `container` with the run's keys; anything but the documented error kinds
/// is a failure.
inline Outcome Decrypt(std::span<const uint8_t> container, const std::string& password, std::string& failure) {
    Outcome outcome;
    try {
        Encryption::DecryptBytes(container, FuzzKeys::For(password).Source(), outcome.plain);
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
        failure = std::string("DecryptBytes raised an undocumented error: ") + e.what();
    }
    return outcome;
}

/// The salt a container holds (zeros past its end, as the reader fills them).
inline std::array<uint8_t, 16> SaltOf(const std::vector<uint8_t>& container) {
    std::array<uint8_t, 16> salt{};
    for (size_t i = 16; i < 32 && i < container.size(); ++i) salt[i - 16] = container[i];
    return salt;
}

/// Reads the container of `data` in memory. With `work`, also runs DecryptFile (which derives
/// its key, too slow for the fuzzer) on it in that folder, and the two must agree.
inline std::string CheckDecrypt(std::span<const uint8_t> data, const std::string& password,
                                const std::filesystem::path& work = {}) {
    const Container container = BuildContainer(data, password);
    std::string failure;
    const Outcome outcome = Decrypt(container.bytes, password, failure);
    if (!failure.empty()) return failure;
    if (outcome.verdict == Verdict::V_FileError) return "DecryptBytes reported a file error";
    if (!work.empty() && FuzzKeys::IsReal(SaltOf(container.bytes))) {
        WriteFile(work / "box", container.bytes);
        Verdict fileVerdict = Verdict::V_Accepted;
        std::string fileMessage;
        try {
            Encryption::DecryptFile(work / "box", work / "plain", password);
        } catch (const CryptoHelpException& e) {
            fileVerdict = Verdict::V_Rejected;
            fileMessage = e.what();
        } catch (const std::exception&) {
            fileVerdict = Verdict::V_Rejected;
        }
        if (fileVerdict != outcome.verdict || fileMessage != outcome.message) return "DecryptFile and DecryptBytes disagree";
        if (ReadFile(work / "plain") != outcome.plain) return "DecryptFile and DecryptBytes give different payloads";
    }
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
/// game start does. `coins` must be enabled once already (its paths set). Skipped (returns "")
/// for a container whose salt has no real key here: the load would derive one, per input.
inline std::string CheckLoad(std::span<const uint8_t> data, Resource& coins, const std::string& password) {
    const Container container = BuildContainer(data, password);
    if (!FuzzKeys::IsReal(SaltOf(container.bytes))) return "";
    const std::filesystem::path save = coins.FilePath();
    if (save.empty()) return "the asset has no save path";
    std::error_code ignored;
    std::filesystem::create_directories(save.parent_path(), ignored);
    WriteFile(save, container.bytes);
    std::string failure;
    const Outcome expected = Decrypt(container.bytes, password, failure);
    if (!failure.empty()) return failure;
    if (expected.verdict == Verdict::V_FileError) return "the save file could not be put in place";
    const int before = coins.Amount();
    coins.Enable();

    if (std::filesystem::exists(coins.TempFilePath(), ignored)) return "a plain temporary file was made";
    if (!coins.KeptBecause().empty()) return "a readable save was taken for an unreadable one";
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
