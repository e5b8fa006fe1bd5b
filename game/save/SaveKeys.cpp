/*
 * Caches derived AES keys per pass phrase, because derivation is slow. The constructor makes one
 * salt and key for writing; KeyFor derives a key for any other salt once and keeps up to KEPT of
 * them.
 */
#include "game/save/SaveKeys.h"

#include "engine/crypto/SecureRandom.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

SaveKeys& SaveKeys::For(const std::string& password) {
    // One per pass phrase for the whole run; a handful at most (tests switch pass phrases).
    static std::map<std::string, std::unique_ptr<SaveKeys>> runs;
    std::unique_ptr<SaveKeys>& keys = runs[password];
    if (!keys) keys = std::make_unique<SaveKeys>(password);
    return *keys;
}

SaveKeys::SaveKeys(std::string pass) : password(std::move(pass)) {
    volley::FillSecureRandom(writing.salt);
    Encryption::DeriveKey(password, writing.salt, writing.key);
    derivations = 1;
}

SaveKeys::~SaveKeys() {
    OPENSSL_cleanse(writing.key.data(), writing.key.size());
    for (Known& known : read) OPENSSL_cleanse(known.key.data(), known.key.size());
    OPENSSL_cleanse(password.data(), password.size());
}

Encryption::Nonces SaveKeys::NewNonces() const {
    Encryption::Nonces nonces;
    volley::FillSecureRandom(nonces.iv);
    // The salt stays the same so that writing.key still fits; only the IV is fresh.
    nonces.salt = writing.salt;
    return nonces;
}

void SaveKeys::KeyFor(std::span<const uint8_t> salt, std::span<uint8_t> key) {
    auto same = [&](const Known& known) {
        return salt.size() == known.salt.size() && std::equal(salt.begin(), salt.end(), known.salt.begin());
    };
    const Known* found = same(writing) ? &writing : nullptr;
    if (!found) {
        const auto it = std::find_if(read.begin(), read.end(), same);
        if (it != read.end()) found = &*it;
    }
    if (!found) {
        Known fresh;
        std::copy_n(salt.begin(), std::min(salt.size(), fresh.salt.size()), fresh.salt.begin());
        Encryption::DeriveKey(password, salt, fresh.key);
        ++derivations;
        if (read.size() < KEPT) {
            read.push_back(fresh);
            // Taken after push_back, which may move the elements.
            found = &read.back();
        } else {
            // The list is full: the entry at nextSlot is replaced, and the index wraps to 0 after
            // KEPT - 1.
            read[nextSlot] = fresh;
            found = &read[nextSlot];
            nextSlot = (nextSlot + 1) % KEPT;
        }
        // `found` points at the stored entry, so the local copy can be wiped.
        OPENSSL_cleanse(fresh.key.data(), fresh.key.size());
    }
    std::copy_n(found->key.begin(), std::min(key.size(), found->key.size()), key.begin());
}

Encryption::KeySource SaveKeys::Source() {
    // Captures `this`, so the source must not outlive this object.
    return [this](std::span<const uint8_t> salt, std::span<uint8_t> key) { KeyFor(salt, key); };
}
