#pragma once

#include <stdexcept>
#include <string>

/// A save container failed one of its checks: "File destroyed" (wrong pass phrase, damaged
/// or foreign file) or "File size mismatch". Thrown by Encryption::DecryptFile.
class CryptoHelpException : public std::runtime_error {
public:
    explicit CryptoHelpException(const std::string& message) : std::runtime_error(message) {}
};
