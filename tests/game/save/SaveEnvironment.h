#pragma once
// Keeps VOLLEY_SAVE_PASSPHRASE out of a test (so the settings file decides) and puts back
// whatever the environment held.

#include "game/save/SavePassphrase.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace savetest {

class PassphraseEnvironment {
public:
    PassphraseEnvironment() {
        if (const char* value = std::getenv(SavePassphrase::ENVIRONMENT_VARIABLE)) saved = value;
        unsetenv(SavePassphrase::ENVIRONMENT_VARIABLE);
    }
    ~PassphraseEnvironment() {
        if (saved) setenv(SavePassphrase::ENVIRONMENT_VARIABLE, saved->c_str(), 1);
        else unsetenv(SavePassphrase::ENVIRONMENT_VARIABLE);
    }
    PassphraseEnvironment(const PassphraseEnvironment&) = delete;
    PassphraseEnvironment& operator=(const PassphraseEnvironment&) = delete;

    void Set(const std::string& value) const { setenv(SavePassphrase::ENVIRONMENT_VARIABLE, value.c_str(), 1); }

private:
    std::optional<std::string> saved;
};

} // namespace savetest
