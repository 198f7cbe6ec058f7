#pragma once
// libcrypto fails only when memory runs out or its default provider is
// missing; like an allocation failure, that ends the process.

namespace ts::crypt {

[[noreturn]] void openssl_failure(const char* what);

inline void require_openssl(int ok, const char* what) {
    if (ok != 1) openssl_failure(what);
}

}  // namespace ts::crypt
