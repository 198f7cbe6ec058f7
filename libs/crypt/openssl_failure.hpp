#pragma once
// libcrypto fails, once the algorithms a handler needs have been checked
// (crypt/algorithms.hpp), only when memory runs out; that is reported like
// any other allocation failure.

namespace ts::crypt {

[[noreturn]] void openssl_failure(const char* what);

inline void require_openssl(int ok, const char* what) {
    if (ok != 1) openssl_failure(what);
}

}  // namespace ts::crypt
