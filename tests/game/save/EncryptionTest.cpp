/*
 * Checks the encrypted save container from both sides: files the game writes and reads itself, and
 * fixed vectors made with standard tools. A container is a 16-byte IV, a 16-byte salt and an
 * AES-CBC ciphertext whose record holds the payload length, a tag, the payload and its SHA-256
 * digest. The tests follow that layout, damaging or cutting it at chosen offsets and checking
 * which error results and what is left on disk. The fixture's helpers share the files "plain",
 * "box" and "out" in a temporary directory, so a test can go on working with what an earlier call
 * left there.
 */
#include "game/save/Encryption.h"

#include "game/save/CryptoHelpException.h"
#include "game/save/SaveTestData.h"

#include "engine/crypto/AesCbcCipher.h"
#include "engine/crypto/OpenSslError.h"
#include "engine/crypto/Sha256.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <system_error>

using savetest::DataFile;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

constexpr const char* PASS = "test pass phrase";

// The fixed nonces make_vectors.sh used.
Encryption::Nonces VectorNonces() {
    Encryption::Nonces nonces;
    for (int i = 0; i < 16; ++i) {
        // The IV counts up from 0x00 to 0x0f and the salt steps down from 0xf0 to 0x0f, both
        // without wrapping. The values must stay equal to those in the stored containers, or the
        // byte-for-byte comparisons fail.
        nonces.iv[size_t(i)] = uint8_t(i);
        nonces.salt[size_t(i)] = uint8_t(0xf0 - 0x0f * i);
    }
    return nonces;
}

// Returns a view that owns nothing, so the string has to outlive every use of the span.
std::span<const uint8_t> Bytes(const std::string& text) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

class EncryptionTest : public testing::Test {
protected:
    std::filesystem::path Path(const std::string& name) const { return temp.Path() / name; }

    // Leaves the container in "box" as well as returning its bytes. Several tests decrypt or
    // overwrite that file afterwards.
    std::string Encrypt(const std::string& payload) {
        WriteBytes(Path("plain"), payload);
        Encryption::EncryptFile(Path("plain"), Path("box"), PASS);
        return ReadBytes(Path("box"));
    }

    // The message of the CryptoHelpException that decrypting `container` raises, or "" if none.
    std::string RejectionOf(const std::filesystem::path& container, const std::string& password = PASS) {
        try {
            // Other exception types pass through and fail the calling test, so an empty result
            // means that decryption succeeded. Whatever was written to "out" stays there for the
            // caller to inspect.
            Encryption::DecryptFile(container, Path("out"), password);
        } catch (const CryptoHelpException& e) {
            return e.what();
        }
        return "";
    }

    testsupport::TempDir temp;
};

TEST_F(EncryptionTest, ContainerSizeFollowsThePayloadAndRoundTrips) {
    struct Case {
        size_t payload;
        uintmax_t container;
    };
    // The size is 32 bytes of IV and salt plus the record of 16 + payload + 32 bytes, padded to
    // the next multiple of 16. A record that already fits gets a whole extra block: 15 bytes give
    // 63, padded to 64, so 96 in all, while 16 bytes give 64, padded to 80, so 112.
    const Case cases[] = {{0, 96}, {4, 96}, {15, 96}, {16, 112}, {31, 112}, {131072, 131168}, {131073, 131168}, {131088, 131184}};
    for (Case c : cases) {
        std::string payload(c.payload, '\0');
        // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes, so a
        // chunk that is repeated or misplaced also fails the comparison.
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(i * 7 + i / 251);
        EXPECT_EQ(Encrypt(payload).size(), c.container) << c.payload << " bytes";
        Encryption::DecryptFile(Path("box"), Path("out"), PASS);
        EXPECT_EQ(ReadBytes(Path("out")), payload) << c.payload << " bytes";
    }
}

TEST_F(EncryptionTest, StandardToolContainersDecryptInTheGame) {
    const std::string pass = savetest::VectorPassphrase();
    for (const char* name : {"empty", "int", "131073"}) {
        Encryption::DecryptFile(DataFile(std::string("container_") + name + ".bin"), Path("out"), pass);
        EXPECT_EQ(ReadBytes(Path("out")), ReadBytes(DataFile(std::string("payload_") + name + ".bin"))) << name;
    }
}

TEST_F(EncryptionTest, GameContainersMatchTheStandardToolsByteForByte) {
    const std::string pass = savetest::VectorPassphrase();
    for (const char* name : {"empty", "int", "131073"}) {
        // The nonces are passed in because the call would otherwise pick fresh ones, and the
        // output could not equal a stored file.
        Encryption::EncryptFile(DataFile(std::string("payload_") + name + ".bin"), Path("box"), pass, VectorNonces());
        EXPECT_EQ(ReadBytes(Path("box")), ReadBytes(DataFile(std::string("container_") + name + ".bin"))) << name;
    }
}

TEST_F(EncryptionTest, ByteFormsMatchTheStandardToolsBothWays) {
    const std::string pass = savetest::VectorPassphrase();
    Encryption::Key key{};
    // EncryptBytes takes a finished key, so it must be derived from the same salt that is passed
    // in the nonces. The salt goes into the container, and the reading side derives its key from
    // there.
    Encryption::DeriveKey(pass, VectorNonces().salt, key);
    for (const char* name : {"empty", "int", "131073"}) {
        const std::string payload = ReadBytes(DataFile(std::string("payload_") + name + ".bin"));
        const std::string container = ReadBytes(DataFile(std::string("container_") + name + ".bin"));
        const std::vector<uint8_t> written = Encryption::EncryptBytes(Bytes(payload), key, VectorNonces());
        EXPECT_EQ(std::string(written.begin(), written.end()), container) << name;
        std::vector<uint8_t> read;
        Encryption::DecryptBytes(Bytes(container), Encryption::KeysFrom(pass), read);
        EXPECT_EQ(std::string(read.begin(), read.end()), payload) << name;
    }
}

// Whatever follows the padded record is refused, by both forms alike.
TEST_F(EncryptionTest, AContainerEndsWhereItsRecordEnds) {
    const std::string pass = savetest::VectorPassphrase();
    const std::string container = ReadBytes(DataFile("container_int.bin"));
    // The record of container_int.bin with bytes after the digest, encrypted with the right
    // key and padding: only the end check can find it.
    std::string record = ReadBytes(DataFile("payload_int.bin"));
    {
        uint8_t header[16];
        volley::BinaryWriter::EncodeUInt64(4, header);
        volley::BinaryWriter::EncodeUInt64(Encryption::FcTag, header + 8);
        const volley::Sha256::Digest digest = volley::Sha256::Of(Bytes(record));
        // The record is 16 + 4 + 32 = 52 bytes, and the 14 trailing ones make it 66. The length,
        // tag and digest are all correct for the 4-byte payload.
        record = std::string(reinterpret_cast<const char*>(header), 16) + record +
                 std::string(reinterpret_cast<const char*>(digest.data()), digest.size()) + "trailing bytes";
    }
    Encryption::Key key{};
    Encryption::DeriveKey(pass, VectorNonces().salt, key);
    volley::AesCbcCipher cipher(volley::AesCbcCipher::Direction::D_Encrypt, key, VectorNonces().iv);
    // The IV and salt are taken over from the stored container, which works because the key and
    // cipher above use the same values. The cipher then appends its output, making `inside` a
    // complete container.
    std::vector<uint8_t> inside(container.begin(), container.begin() + 32);
    cipher.Update(Bytes(record), inside);
    cipher.Finish(inside);

    struct Case {
        const char* label;
        std::string bytes;
        const char* rejection; // "" for a library error
    };
    const Case cases[] = {
        {"a zero block appended", ReadBytes(DataFile("appended_int.bin")), "File size mismatch"},
        {"bytes after the digest", std::string(inside.begin(), inside.end()), "File size mismatch"},
        {"one byte appended", container + "x", "File size mismatch"},
        {"padding block cut off", container.substr(0, 80), ""},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("box"), c.bytes);
        std::vector<uint8_t> payload;
        if (*c.rejection) {
            EXPECT_EQ(RejectionOf(Path("box"), pass), c.rejection) << c.label;
            try {
                Encryption::DecryptBytes(Bytes(c.bytes), Encryption::KeysFrom(pass), payload);
                ADD_FAILURE() << c.label << ": accepted";
            } catch (const CryptoHelpException& e) {
                EXPECT_STREQ(e.what(), c.rejection) << c.label;
            }
        } else {
            EXPECT_THROW(Encryption::DecryptFile(Path("box"), Path("out"), pass), volley::OpenSslError) << c.label;
            EXPECT_THROW(Encryption::DecryptBytes(Bytes(c.bytes), Encryption::KeysFrom(pass), payload), volley::OpenSslError)
                << c.label;
        }
    }
}

TEST_F(EncryptionTest, EachContainerGetsFreshNonces) {
    const std::string first = Encrypt("same");
    const std::string second = Encrypt("same");
    // The first 32 bytes are the IV and salt. "box" now holds the second container, and decrypting
    // it shows that the fresh values are read back from the file.
    EXPECT_NE(first.substr(0, 32), second.substr(0, 32));
    EXPECT_NE(first, second);
    Encryption::DecryptFile(Path("box"), Path("out"), PASS);
    EXPECT_EQ(ReadBytes(Path("out")), "same");
}

TEST_F(EncryptionTest, WrongPassphraseFailsAtTheTagBeforeAnyPayloadIsWritten) {
    Encrypt("secret payload");
    // Old contents make the size check below meaningful: the output has been emptied by the time
    // the tag is rejected, and nothing has been written to it.
    WriteBytes(Path("out"), "stale contents");
    // A wrong key usually breaks the padding of the last block, which this reader never
    // looks at; the tag in the first block is what rejects it.
    EXPECT_EQ(RejectionOf(Path("box"), "another pass phrase"), "File destroyed");
    EXPECT_EQ(std::filesystem::file_size(Path("out")), 0u);
}

TEST_F(EncryptionTest, DamagedPayloadFailsTheDigestAfterWritingTheBytes) {
    std::string box = Encrypt(std::string(100, 'x'));
    // Byte 64 starts the ciphertext block that decrypts to payload bytes 16..31; changing it
    // garbles those and flips a bit of the next block, all inside the payload.
    box[64] = char(box[64] ^ 0x01);
    WriteBytes(Path("box"), box);
    EXPECT_EQ(RejectionOf(Path("box")), "File destroyed");
    // The length field is intact, so all 100 bytes are written before the digest can be compared.
    // After this error the output file exists at full size with damaged contents.
    EXPECT_EQ(std::filesystem::file_size(Path("out")), 100u);
}

TEST_F(EncryptionTest, CraftedLengthsAreRejectedPromptly) {
    const std::string pass = savetest::VectorPassphrase();
    struct Case {
        const char* file;
        const char* message;
    };
    // "File destroyed" is also the message for a wrong tag or digest, so these lengths cannot be
    // told apart from other damage by text. The negative length is reported as a size mismatch
    // instead.
    const Case cases[] = {{"crafted_huge_length.bin", "File destroyed"},
                          {"crafted_length_2pow31.bin", "File destroyed"},
                          {"crafted_negative_length.bin", "File size mismatch"}};
    for (Case c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RejectionOf(DataFile(c.file), pass), c.message) << c.file;
        // Not a speed target: a reader that trusts the length loops for hours, not seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.file;
    }
}

TEST_F(EncryptionTest, MalformedContainersRaiseTheLibraryErrors) {
    const std::string box = Encrypt("abcd");
    // Cut inside the salt: no ciphertext block at all.
    WriteBytes(Path("short"), box.substr(0, 20));
    EXPECT_THROW(Encryption::DecryptFile(Path("short"), Path("out"), PASS), volley::OpenSslError);
    // One byte less leaves 63 bytes of ciphertext, which is not a whole number of blocks.
    WriteBytes(Path("ragged"), box.substr(0, box.size() - 1));
    EXPECT_THROW(Encryption::DecryptFile(Path("ragged"), Path("out"), PASS), volley::OpenSslError);
    EXPECT_THROW(Encryption::DecryptFile(Path("missing"), Path("out"), PASS), std::system_error);
    EXPECT_THROW(Encryption::EncryptFile(Path("missing"), Path("box"), PASS), std::system_error);
}

TEST_F(EncryptionTest, ContainerReplacesALongerFileExactly) {
    WriteBytes(Path("box"), std::string(5000, 'z'));
    WriteBytes(Path("plain"), "abcd");
    Encryption::EncryptFile(Path("plain"), Path("box"), PASS);
    // A 4-byte payload makes a 96-byte container, so nothing of the 5000 old bytes may remain
    // behind it.
    EXPECT_EQ(std::filesystem::file_size(Path("box")), 96u);
}

TEST_F(EncryptionTest, FailedWriteAtAnyStepKeepsTheOldContainer) {
    const std::string old = Encrypt("old!");
    WriteBytes(Path("plain"), "new!");
    using Step = volley::AtomicFile::Step;
    for (Step failing : {Step::S_Open, Step::S_Write, Step::S_Flush, Step::S_Sync, Step::S_Rename}) {
        // The hook makes one chosen step of the atomic write fail. Each new container gets fresh
        // nonces, so any replacement of "box" would show in the comparison with the old bytes.
        volley::AtomicFile::SetFaultHookForTesting([failing](Step step, const std::filesystem::path&) { return step == failing; });
        EXPECT_THROW(Encryption::EncryptFile(Path("plain"), Path("box"), PASS), std::system_error) << int(failing);
        // The hook is static and would make later writes fail too, so it is cleared before
        // anything else is checked.
        volley::AtomicFile::SetFaultHookForTesting({});
        EXPECT_EQ(ReadBytes(Path("box")), old) << int(failing);
        EXPECT_FALSE(std::filesystem::exists(Path("box.tmp"))) << int(failing);
    }
}

} // namespace
