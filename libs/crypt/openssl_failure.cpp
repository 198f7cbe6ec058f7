#include "crypt/openssl_failure.hpp"

#include <openssl/err.h>

#include <new>

#include "base/log.hpp"

namespace ts::crypt {

void openssl_failure(const char* what) {
    // The algorithms a document needs are checked before use, so what is left
    // is running out of memory: fail like any other allocation.
    base::logf(base::LogLevel::error, "tessolan_crypt", "libcrypto failed in {}: {}", what,
               ERR_error_string(ERR_get_error(), nullptr));
    ERR_clear_error();
    throw std::bad_alloc();
}

}  // namespace ts::crypt
