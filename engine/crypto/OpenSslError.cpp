/*
 * Joins an operation name and OpenSSL's queued errors into one exception message, such as "md5
 * failed: first; second".
 */
#include "engine/crypto/OpenSslError.h"

#include <openssl/err.h>

namespace volley {

void OpenSslError::Throw(std::string_view operation) {
    std::string message(operation);
    message += " failed";
    bool bFirst = true;
    // ERR_get_error removes the entry it returns and gives 0 once the queue is empty.
    while (unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        message += bFirst ? ": " : "; ";
        message += text;
        bFirst = false;
    }
    throw OpenSslError(message);
}

} // namespace volley
