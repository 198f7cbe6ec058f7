#pragma once
// The twelve message digests of signature cryptography.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "sign/der.hpp"

struct evp_md_ctx_st;

namespace ts::sign {

// The codes are compared and stored, so their order is fixed; `None` stands
// for "no hash named".
enum class DigestAlgorithm : std::uint8_t {
    Sha1 = 0,
    Sha224 = 1,
    Sha256 = 2,
    Sha384 = 3,
    Sha512 = 4,
    Sha512_224 = 5,
    Sha512_256 = 6,
    Sha3_224 = 7,
    Sha3_256 = 8,
    Sha3_384 = 9,
    Sha3_512 = 10,
    Ripemd160 = 11,
    None = 12,
};

inline constexpr std::size_t kDigestAlgorithmCount = 12;

// "SHA-256" and so on; callers never pass `None`.
std::string_view digest_algorithm_name(DigestAlgorithm algorithm);
// Dotted text; callers never pass `None`.
std::string_view digest_algorithm_oid(DigestAlgorithm algorithm);
// OpenSSL's name of the digest ("SHA2-256"); callers never pass `None`.
const char* openssl_digest_name(DigestAlgorithm algorithm);
// `None` for any OID that is not exactly one of the twelve.
DigestAlgorithm digest_algorithm_from_oid(std::string_view oid);

// One hashing state: bytes fed in pieces, copied to go on from the same
// point in two ways (ranges that share their start are hashed that far once).
class DigestStream {
  public:
    explicit DigestStream(DigestAlgorithm algorithm);
    DigestStream(const DigestStream& other);
    DigestStream& operator=(const DigestStream&) = delete;

    void update(ByteView bytes);
    ByteBuffer finish() &&;

  private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
};

// The digest of the ranges joined in order; they are streamed through one
// hashing state, never copied together.
ByteBuffer compute_digest(DigestAlgorithm algorithm, std::span<const ByteView> ranges);
inline ByteBuffer compute_digest(DigestAlgorithm algorithm,
                                 std::initializer_list<ByteView> ranges) {
    return compute_digest(algorithm, std::span<const ByteView>(ranges.begin(), ranges.size()));
}

}  // namespace ts::sign
