#pragma once
// What one fuzz input means for the save names, shared by the libFuzzer target
// (names_fuzz.cpp) and the corpus replay in the unit tests: the first line is the key text,
// the rest a name to encrypt and also an encrypted text to decrypt (both any bytes).
//
// Encrypt must give the same letters-and-digits name every time, the stripped form of a
// Base64 text of the right length that decrypts back to the name. Decrypt of anything may
// only return a text or throw OpenSslError.

#include "game/save/TextEncryption.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/OpenSslError.h"
#include "engine/crypto/TripleDesEcb.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace namesfuzz {

inline std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline bool IsStrippedBase64(std::string_view full, std::string_view stripped) {
    std::string kept;
    for (char c : full)
        if (c != '+' && c != '/' && c != '=') kept += c;
    return kept == stripped;
}

inline std::string Check(std::span<const uint8_t> data) {
    const std::string text(data.begin(), data.end());
    const size_t newline = text.find('\n');
    const std::string key = newline == std::string::npos ? std::string() : text.substr(0, newline);
    const std::string name = newline == std::string::npos ? text : text.substr(newline + 1);
    try {
        const std::string storage = SO::TextEncryption::Encrypt(name, key);
        if (SO::TextEncryption::Encrypt(name, key) != storage) return "the same name gave two storage names";
        const bool bPlain = std::all_of(storage.begin(), storage.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
        if (!bPlain) return "a storage name holds a character other than a letter or a digit";
        const std::array<uint8_t, 16> digest = volley::Md5(Bytes(key));
        const std::string full = volley::Base64Encode(volley::TripleDesEcbEncrypt(digest, Bytes(name)));
        const size_t blocks = name.size() / 8 + 1;
        if (full.size() != 4 * ((8 * blocks + 2) / 3)) return "the encrypted name has the wrong length";
        if (!IsStrippedBase64(full, storage)) return "the storage name is not the stripped encrypted name";
        if (SO::TextEncryption::Decrypt(full, key) != name) return "the encrypted name does not decrypt back";
    } catch (const std::exception& error) {
        return std::string("encrypting a name threw: ") + error.what();
    }
    try {
        SO::TextEncryption::Decrypt(name, key);
    } catch (const volley::OpenSslError&) {
    } catch (const std::exception& error) {
        return std::string("decrypting threw more than an OpenSslError: ") + error.what();
    }
    return "";
}

} // namespace namesfuzz
