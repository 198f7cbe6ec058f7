/*
 * Finds out whether the algorithms for a handler revision are available by fetching each one by
 * name and releasing it at once. missing_algorithm stops at the first that fails, and missing
 * turns its name into the error. The revision ranges overlap: 2 and 3 need MD5 only, 4 needs MD5
 * and AES, 5 and 6 need SHA-2 and AES.
 */
#include "crypt/algorithms.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <initializer_list>
#include <string>

namespace ts::crypt {
namespace {

bool offers_digest(const char* name) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    // Freeing null does nothing, so a failed fetch needs no branch of its own.
    EVP_MD_free(md);
    return md != nullptr;
}

bool offers_cipher(const char* name) {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    EVP_CIPHER_free(cipher);
    return cipher != nullptr;
}

std::optional<CryptError> missing(const char* name) {
    ERR_clear_error();  // the failed fetch left its reason in the thread's queue
    return CryptError::unsupported_handler(std::string(name) +
                                           " is not offered by the system's cryptography library");
}

}  // namespace

std::optional<CryptError> missing_algorithm(std::int64_t revision) {
    if (revision >= 2 && revision <= 4 && !offers_digest("MD5")) return missing("MD5");
    if (revision >= 5 && revision <= 6) {
        for (const char* name : {"SHA2-256", "SHA2-384", "SHA2-512"}) {
            if (!offers_digest(name)) return missing(name);
        }
    }
    if (revision >= 4 && revision <= 6) {
        for (const char* name : {"AES-128-CBC", "AES-256-CBC"}) {
            if (!offers_cipher(name)) return missing(name);
        }
    }
    return std::nullopt;
}

}  // namespace ts::crypt
