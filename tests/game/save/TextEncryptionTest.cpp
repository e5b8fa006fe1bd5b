#include "game/save/TextEncryption.h"

#include "game/save/SaveTestData.h"

#include "engine/crypto/OpenSslError.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace {

TEST(TextEncryptionTest, MatchesNamesComputedWithTheStandardTools) {
    const std::string pass = savetest::VectorPassphrase();
    std::istringstream table(savetest::ReadBytes(savetest::DataFile("names.tsv")));
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string name, stored, full;
        std::getline(fields, name, '\t');
        std::getline(fields, stored, '\t');
        std::getline(fields, full, '\t');
        EXPECT_EQ(SO::TextEncryption::Encrypt(name, pass), stored) << "name '" << name << "'";
        EXPECT_EQ(SO::TextEncryption::Decrypt(full, pass), name) << "name '" << name << "'";
        ++rows;
    }
    EXPECT_GT(rows, 0) << "names.tsv is empty";
}

TEST(TextEncryptionTest, LengthFollowsTheUtf8ByteCountAndOnlyLettersAndDigitsRemain) {
    struct Case {
        std::string text;
        size_t encryptedBytes;
    };
    // "é" is two UTF-8 bytes, so seven of them make 14 bytes.
    const Case cases[] = {{"", 8}, {"1234567", 8}, {"12345678", 16}, {"éééééíí", 16}, {std::string(15, 'a'), 16}};
    for (const Case& c : cases) {
        const std::string stored = SO::TextEncryption::Encrypt(c.text, "key");
        // 8 bytes are 12 Base64 characters with one '='; 16 bytes are 24 with two. Only '+'
        // and '/' can shorten it further, a few at most for a fixed key.
        if (c.encryptedBytes == 8) {
            EXPECT_LE(stored.size(), 11u) << c.text;
        } else {
            EXPECT_GT(stored.size(), 12u) << c.text;
            EXPECT_LE(stored.size(), 22u) << c.text;
        }
        for (char ch : stored) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << c.text << ": " << stored;
    }
}

TEST(TextEncryptionTest, DeterministicPerKeyText) {
    EXPECT_EQ(SO::TextEncryption::Encrypt("Coins", "a"), SO::TextEncryption::Encrypt("Coins", "a"));
    EXPECT_NE(SO::TextEncryption::Encrypt("Coins", "a"), SO::TextEncryption::Encrypt("Coins", "b"));
}

TEST(TextEncryptionTest, DecryptPassesOnTheLibraryErrors) {
    EXPECT_THROW(SO::TextEncryption::Decrypt("not base64!", "key"), volley::OpenSslError);
    // Valid Base64 of 4 bytes: not a whole Triple DES block.
    EXPECT_THROW(SO::TextEncryption::Decrypt("AAAAAA==", "key"), volley::OpenSslError);
    // A complete text made under another key: its padding does not survive the wrong key.
    EXPECT_THROW(SO::TextEncryption::Decrypt("Utzte8p7PGA=", "key"), volley::OpenSslError);
}

} // namespace
