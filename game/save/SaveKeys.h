#pragma once
// SaveKeys: the AES keys of the save containers under one pass phrase, derived once per run.
//
// Key derivation (PBKDF2, 1000 rounds) is the slow part of a save, and the game saves at every
// change of a value. So each run draws one random salt per pass phrase, derives its key once
// and writes that salt into every container it makes; each container still gets a fresh IV.
// Reading derives the key for the salt a file holds, and keeps the last few, so the files a
// run wrote (and the files of one earlier run, which share a salt) cost one derivation.
//
// The keys stay in memory for the run, as the pass phrase does; they are wiped on exit.

#include "game/save/Encryption.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SaveKeys {
public:
    /// The keys of `password` for this run, made on first use.
    static SaveKeys& For(const std::string& password);

    explicit SaveKeys(std::string password);
    ~SaveKeys();
    SaveKeys(const SaveKeys&) = delete;
    SaveKeys& operator=(const SaveKeys&) = delete;

    /// Fresh IV, this run's salt.
    Encryption::Nonces NewNonces() const;
    /// The key for this run's salt.
    std::span<const uint8_t> WritingKey() const { return writing.key; }
    /// The key for a stored salt; derived when it is not among the ones kept.
    void KeyFor(std::span<const uint8_t> salt, std::span<uint8_t> key);
    /// KeyFor as an Encryption::KeySource; valid while this object lives.
    Encryption::KeySource Source();

    /// How many derivations ran, for tests.
    int Derivations() const { return derivations; }

private:
    struct Known {
        std::array<uint8_t, Encryption::NonceSize> salt{};
        Encryption::Key key{};
    };
    static constexpr size_t KEPT = 8;

    std::string password;
    Known writing;
    std::vector<Known> read;
    size_t nextSlot = 0;
    int derivations = 0;
};
