#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace volley {

/// A libcrypto call failed. The message names the operation and carries OpenSSL's own error
/// text for every entry of its error queue, oldest first ("aes-256-cbc final: ... bad decrypt").
class OpenSslError : public std::runtime_error {
public:
    explicit OpenSslError(const std::string& message) : std::runtime_error(message) {}

    /// Drains this thread's OpenSSL error queue into an OpenSslError and throws it, so that a
    /// stale entry never ends up in the text of a later, unrelated failure.
    [[noreturn]] static void Throw(std::string_view operation);
};

} // namespace volley
