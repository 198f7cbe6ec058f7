#include "crypt/openssl_failure.hpp"

#include <openssl/err.h>

#include <cstdio>
#include <cstdlib>

namespace ts::crypt {

void openssl_failure(const char* what) {
    std::fprintf(stderr, "libcrypto failed in %s: %s\n", what,
                 ERR_error_string(ERR_get_error(), nullptr));
    std::abort();
}

}  // namespace ts::crypt
