#include "crypt/digest.hpp"

#include <openssl/evp.h>

#include <memory>

#include "crypt/openssl_failure.hpp"

namespace ts::crypt {
namespace {

// Fetched once: the implicit fetch of EVP_sha256() and friends on every call
// is a measurable share of the revision 6 password hash. Null when the
// library does not offer it; handlers check that before they digest.
const EVP_MD* fetched_digest(const char* name) { return EVP_MD_fetch(nullptr, name, nullptr); }

const EVP_MD* algorithm(DigestKind kind) {
    static const EVP_MD* const md5 = fetched_digest("MD5");
    static const EVP_MD* const sha256 = fetched_digest("SHA2-256");
    static const EVP_MD* const sha384 = fetched_digest("SHA2-384");
    static const EVP_MD* const sha512 = fetched_digest("SHA2-512");
    switch (kind) {
        case DigestKind::Md5:
            return md5;
        case DigestKind::Sha256:
            return sha256;
        case DigestKind::Sha384:
            return sha384;
        case DigestKind::Sha512:
            return sha512;
    }
    openssl_failure("digest kind");
}

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

}  // namespace

std::string digest(DigestKind kind, std::initializer_list<std::string_view> parts) {
    thread_local std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx) openssl_failure("EVP_MD_CTX_new");
    const EVP_MD* md = algorithm(kind);
    if (!md) openssl_failure("digest fetch");
    require_openssl(EVP_DigestInit_ex2(ctx.get(), md, nullptr), "EVP_DigestInit_ex2");
    for (std::string_view part : parts) {
        require_openssl(EVP_DigestUpdate(ctx.get(), part.data(), part.size()), "EVP_DigestUpdate");
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    require_openssl(EVP_DigestFinal_ex(ctx.get(), out, &size), "EVP_DigestFinal_ex");
    return std::string(reinterpret_cast<const char*>(out), size);
}

}  // namespace ts::crypt
