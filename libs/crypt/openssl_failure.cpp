/*
 * Logs which libcrypto call failed, with the oldest error in the thread's queue, then aborts the
 * process.
 */
#include "crypt/openssl_failure.hpp"

#include <openssl/err.h>

#include <cstdlib>

#include "base/log.hpp"

namespace ts::crypt {

void openssl_failure(const char* what) {
    base::logf(base::LogLevel::error, "tessolan_crypt", "libcrypto failed in {}: {}", what,
               ERR_error_string(ERR_get_error(), nullptr));
    std::abort();
}

}  // namespace ts::crypt
