/*
 * Computes message digests through OpenSSL's EVP interface and translates between algorithm codes,
 * names and OIDs. One table, indexed by the enum's value, serves the lookups in both directions
 * and names the implementation to fetch. A DigestStream owns one EVP context, initialised in the
 * constructor, fed by update and used up by finish; compute_digest runs that whole sequence. A
 * libcrypto failure ends the process, so callers have no error to handle.
 */
#include "sign/digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ts::sign {
namespace {

struct AlgorithmRow {
    std::string_view name;
    std::string_view oid;
    const char* openssl_name;
};

// Row order must follow the DigestAlgorithm values, since the index is cast to the enum and back.
// Too few rows would still compile and leave empty ones at the end.
constexpr std::array<AlgorithmRow, kDigestAlgorithmCount> kAlgorithms = {{
    {"SHA-1", "1.3.14.3.2.26", "SHA1"},
    {"SHA-224", "2.16.840.1.101.3.4.2.4", "SHA2-224"},
    {"SHA-256", "2.16.840.1.101.3.4.2.1", "SHA2-256"},
    {"SHA-384", "2.16.840.1.101.3.4.2.2", "SHA2-384"},
    {"SHA-512", "2.16.840.1.101.3.4.2.3", "SHA2-512"},
    {"SHA-512/224", "2.16.840.1.101.3.4.2.5", "SHA2-512/224"},
    {"SHA-512/256", "2.16.840.1.101.3.4.2.6", "SHA2-512/256"},
    {"SHA3-224", "2.16.840.1.101.3.4.2.7", "SHA3-224"},
    {"SHA3-256", "2.16.840.1.101.3.4.2.8", "SHA3-256"},
    {"SHA3-384", "2.16.840.1.101.3.4.2.9", "SHA3-384"},
    {"SHA3-512", "2.16.840.1.101.3.4.2.10", "SHA3-512"},
    {"RIPEMD-160", "1.3.36.3.2.1", "RIPEMD160"},
}};

// A code outside the table, such as None (12), gets row 0 instead of a read past the end.
const AlgorithmRow& row(DigestAlgorithm algorithm) {
    const auto index = static_cast<std::size_t>(algorithm);
    return kAlgorithms[index < kAlgorithms.size() ? index : 0];
}

// The twelve are in OpenSSL 3's default provider; one missing means a broken
// installation, which no caller can handle, so it stops the program.
[[noreturn]] void digest_unavailable(const char* what) {
    std::fprintf(stderr, "libcrypto digest failure: %s\n", what);
    std::abort();
}

// Fetched once: an implicit fetch on every call is a measurable cost for
// the many small digests of certificate and CMS checks.
const EVP_MD* fetched(DigestAlgorithm algorithm) {
    // The static is filled on the first call, once even with several threads, and its pointers
    // stay valid until the process ends. A failed fetch is kept as null and becomes fatal only
    // when that algorithm is asked for.
    static const auto table = [] {
        std::array<EVP_MD*, kDigestAlgorithmCount> mds{};
        for (std::size_t i = 0; i < kAlgorithms.size(); ++i) {
            mds[i] = EVP_MD_fetch(nullptr, kAlgorithms[i].openssl_name, nullptr);
        }
        return mds;
    }();
    const auto index = static_cast<std::size_t>(algorithm);
    if (index >= table.size() || table[index] == nullptr) digest_unavailable("fetch");
    return table[index];
}

}  // namespace

std::string_view digest_algorithm_name(DigestAlgorithm algorithm) { return row(algorithm).name; }

std::string_view digest_algorithm_oid(DigestAlgorithm algorithm) { return row(algorithm).oid; }

DigestAlgorithm digest_algorithm_from_oid(std::string_view oid) {
    for (std::size_t i = 0; i < kAlgorithms.size(); ++i) {
        if (kAlgorithms[i].oid == oid) return static_cast<DigestAlgorithm>(i);
    }
    return DigestAlgorithm::None;
}

const char* openssl_digest_name(DigestAlgorithm algorithm) { return row(algorithm).openssl_name; }

// Defined here because the header only forward-declares the context type.
void DigestStream::ContextDeleter::operator()(EVP_MD_CTX* context) const {
    EVP_MD_CTX_free(context);
}

DigestStream::DigestStream(DigestAlgorithm algorithm) : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex2(context_.get(), fetched(algorithm), nullptr) != 1) {
        digest_unavailable("init");
    }
}

// The copy brings over the chosen digest along with the bytes hashed so far, so the new context
// needs no init of its own. Afterwards the two streams advance independently.
DigestStream::DigestStream(const DigestStream& other) : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_MD_CTX_copy_ex(context_.get(), other.context_.get()) != 1) {
        digest_unavailable("copy");
    }
}

void DigestStream::update(ByteView bytes) {
    if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1) {
        digest_unavailable("update");
    }
}

// Callable only on an rvalue, because a finalised context takes no more updates. The buffer starts
// at the largest digest size and is cut to the real one, 32 bytes for SHA-256.
ByteBuffer DigestStream::finish() && {
    ByteBuffer out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_.get(), out.data(), &size) != 1) digest_unavailable("final");
    out.resize(size);
    return out;
}

ByteBuffer compute_digest(DigestAlgorithm algorithm, std::span<const ByteView> ranges) {
    DigestStream stream(algorithm);
    // With no ranges the loop does nothing and the result is the digest of the empty message.
    for (ByteView range : ranges) stream.update(range);
    return std::move(stream).finish();
}

}  // namespace ts::sign
