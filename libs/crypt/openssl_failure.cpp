#include "crypt/openssl_failure.hpp"

#include <openssl/err.h>

#include <new>

namespace ts::crypt {

void openssl_failure(const char*) {
    ERR_clear_error();
    throw std::bad_alloc();
}

}  // namespace ts::crypt
