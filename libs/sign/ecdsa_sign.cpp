// Deterministic ECDSA on P-256 and P-384: OpenSSL 3.0 has no RFC 6979 nonce,
// so k comes from our HMAC_DRBG and the signing arithmetic is done here with
// OpenSSL's constant-time big-number and point calls.
#include <fmt/format.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/params.h>

#include <algorithm>
#include <array>
#include <memory>

#include "sign/sign_with_key.hpp"

namespace ts::sign {

namespace {

struct Free {
    void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
    void operator()(BIGNUM* p) const { BN_clear_free(p); }
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

constexpr std::size_t kMaxSize = 48;

struct MacContextFree {
    void operator()(EVP_MAC_CTX* p) const { EVP_MAC_CTX_free(p); }
};
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacContextFree>;

// One HMAC context with the curve's own hash, re-keyed for each step: the
// generator runs about seven HMACs per signature, and fetching the MAC and
// its digest anew for each would cost more than the point multiplication.
MacContext hmac_context(const char* hash) {
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (mac == nullptr) return nullptr;
    MacContext ctx(EVP_MAC_CTX_new(mac));
    if (!ctx) return nullptr;
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string("digest", const_cast<char*>(hash), 0),
        OSSL_PARAM_construct_end()};
    if (EVP_MAC_CTX_set_params(ctx.get(), params) != 1) return nullptr;
    return ctx;
}

// HMAC of the parts under `key`; `out` receives exactly the hash length.
bool hmac(EVP_MAC_CTX* ctx, ByteView key, std::initializer_list<ByteView> parts, std::uint8_t* out,
          std::size_t out_size) {
    if (ctx == nullptr || EVP_MAC_init(ctx, key.data(), key.size(), nullptr) != 1) return false;
    for (ByteView part : parts) {
        if (EVP_MAC_update(ctx, part.data(), part.size()) != 1) return false;
    }
    std::size_t written = 0;
    return EVP_MAC_final(ctx, out, &written, out_size) == 1 && written == out_size;
}

// 1 when a < b for equal-length big-endian values, without branching on them.
unsigned constant_time_less(ByteView a, ByteView b) {
    unsigned less = 0;
    unsigned decided = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned x = a[i];
        unsigned y = b[i];
        unsigned lt = ((x - y) >> 8) & 1u;  // x < y
        unsigned gt = ((y - x) >> 8) & 1u;  // x > y
        less |= lt & ~decided;
        decided |= lt | gt;
    }
    return less & 1u;
}

unsigned constant_time_nonzero(ByteView a) {
    unsigned acc = 0;
    for (std::uint8_t byte : a) acc |= byte;
    return ((acc | (0u - acc)) >> 8) & 1u;
}

// The RFC 6979 section 3.2 generator, seeded with int2octets(x) and
// bits2octets(h); the hash length equals the order length on both curves.
class NonceGenerator {
  public:
    NonceGenerator(const char* hash, std::size_t size, ByteView x, ByteView h1)
        : mac_(hmac_context(hash)), size_(size) {
        v_.fill(0x01);
        k_.fill(0x00);
        const std::uint8_t zero = 0x00;
        const std::uint8_t one = 0x01;
        ok_ = hmac(mac_.get(), key(), {v(), ByteView(&zero, 1), x, h1}, k_.data(), size_) &&
              hmac(mac_.get(), key(), {v()}, v_.data(), size_) &&
              hmac(mac_.get(), key(), {v(), ByteView(&one, 1), x, h1}, k_.data(), size_) &&
              hmac(mac_.get(), key(), {v()}, v_.data(), size_);
    }
    ~NonceGenerator() {
        OPENSSL_cleanse(v_.data(), v_.size());
        OPENSSL_cleanse(k_.data(), k_.size());
    }

    // The next candidate T (one HMAC block, as qlen = hlen).
    bool next(std::uint8_t* out) {
        if (!ok_) return false;
        if (drawn_) {
            const std::uint8_t zero = 0x00;
            ok_ = hmac(mac_.get(), key(), {v(), ByteView(&zero, 1)}, k_.data(), size_) &&
                  hmac(mac_.get(), key(), {v()}, v_.data(), size_);
        }
        drawn_ = true;
        ok_ = ok_ && hmac(mac_.get(), key(), {v()}, v_.data(), size_);
        if (ok_) std::copy_n(v_.data(), size_, out);
        return ok_;
    }

  private:
    ByteView key() const { return ByteView(k_.data(), size_); }
    ByteView v() const { return ByteView(v_.data(), size_); }

    MacContext mac_;
    std::size_t size_;
    std::array<std::uint8_t, kMaxSize> v_{};
    std::array<std::uint8_t, kMaxSize> k_{};
    bool ok_ = false;
    bool drawn_ = false;
};

// The curve's group, made once: it is only read by the signing calls, and
// making it costs about as much as the point multiplication.
const EC_GROUP* curve_group(bool p256) {
    static const Owned<EC_GROUP> p256_group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
    static const Owned<EC_GROUP> p384_group(EC_GROUP_new_by_curve_name(NID_secp384r1));
    return p256 ? p256_group.get() : p384_group.get();
}

// The group's own Montgomery form of the order, so that the inversion does
// not set one up for each signature; it is only read.
BN_MONT_CTX* order_montgomery(const EC_GROUP* group) {
    return const_cast<BN_MONT_CTX*>(EC_GROUP_get_mont_data(group));
}

BIGNUM* secret_bn(ByteView bytes) {
    BIGNUM* bn = BN_secure_new();
    if (bn == nullptr) return nullptr;
    BN_set_flags(bn, BN_FLG_CONSTTIME);
    if (BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), bn) == nullptr) {
        BN_clear_free(bn);
        return nullptr;
    }
    return bn;
}

}  // namespace

SignResult<ByteBuffer> ecdsa_sign_deterministic(key::Curve curve, ByteView scalar,
                                                ByteView digest) {
    const bool p256 = curve == key::Curve::P256;
    const std::size_t size = p256 ? 32 : 48;
    const char* hash = p256 ? "SHA256" : "SHA384";
    const std::string_view name = p256 ? "P-256" : "P-384";
    auto failed = [&] {
        return std::unexpected(SignError::crypto(fmt::format("ECDSA {} signing failed", name)));
    };
    if (curve != key::Curve::P256 && curve != key::Curve::P384) {
        return std::unexpected(SignError::unsupported("deterministic ECDSA on this curve"));
    }
    const EC_GROUP* group = curve_group(p256);
    Owned<BN_CTX> ctx(BN_CTX_secure_new());
    if (!group || !ctx || scalar.size() != size) return failed();
    const BIGNUM* order = EC_GROUP_get0_order(group);
    std::array<std::uint8_t, kMaxSize> n_bytes{};
    if (BN_bn2binpad(order, n_bytes.data(), static_cast<int>(size)) != static_cast<int>(size)) {
        return failed();
    }
    const ByteView n_view(n_bytes.data(), size);
    if (!constant_time_nonzero(scalar) || !constant_time_less(scalar, n_view)) return failed();

    // z = bits2int(h) mod n; as `size` bytes it is also bits2octets(h).
    Owned<BIGNUM> z(BN_new());
    ByteView leftmost = digest.first(std::min(digest.size(), size));
    if (!z || BN_bin2bn(leftmost.data(), static_cast<int>(leftmost.size()), z.get()) == nullptr ||
        BN_nnmod(z.get(), z.get(), order, ctx.get()) != 1) {
        return failed();
    }
    std::array<std::uint8_t, kMaxSize> z_bytes{};
    if (BN_bn2binpad(z.get(), z_bytes.data(), static_cast<int>(size)) != static_cast<int>(size)) {
        return failed();
    }

    Owned<BIGNUM> x(secret_bn(scalar));
    Owned<BIGNUM> k(BN_secure_new());
    Owned<BIGNUM> k_inverse(BN_secure_new());
    Owned<BIGNUM> n_minus_2(BN_dup(order));
    Owned<BIGNUM> r(BN_new());
    Owned<BIGNUM> s(BN_secure_new());
    Owned<EC_POINT> point(EC_POINT_new(group));
    if (!x || !k || !k_inverse || !n_minus_2 || !r || !s || !point ||
        BN_sub_word(n_minus_2.get(), 2) != 1) {
        return failed();
    }
    BN_set_flags(k.get(), BN_FLG_CONSTTIME);
    BN_set_flags(k_inverse.get(), BN_FLG_CONSTTIME);
    BN_set_flags(s.get(), BN_FLG_CONSTTIME);

    NonceGenerator nonces(hash, size, scalar, ByteView(z_bytes.data(), size));
    std::array<std::uint8_t, kMaxSize> candidate{};
    std::array<std::uint8_t, kMaxSize> r_bytes{};
    std::array<std::uint8_t, kMaxSize> s_bytes{};
    // Each rejected candidate has probability below 2^-32 on these curves.
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (!nonces.next(candidate.data())) break;
        const ByteView t(candidate.data(), size);
        if (!(constant_time_nonzero(t) & constant_time_less(t, n_view))) continue;
        if (BN_bin2bn(candidate.data(), static_cast<int>(size), k.get()) == nullptr ||
            EC_POINT_mul(group, point.get(), k.get(), nullptr, nullptr, ctx.get()) != 1 ||
            EC_POINT_get_affine_coordinates(group, point.get(), r.get(), nullptr, ctx.get()) != 1 ||
            BN_nnmod(r.get(), r.get(), order, ctx.get()) != 1) {
            break;
        }
        if (BN_is_zero(r.get())) continue;
        // k^-1 = k^(n-2) mod n (Fermat), then s = k^-1 (z + r x) mod n.
        if (BN_mod_exp_mont_consttime(k_inverse.get(), k.get(), n_minus_2.get(), order, ctx.get(),
                                      order_montgomery(group)) != 1 ||
            BN_mod_mul(s.get(), r.get(), x.get(), order, ctx.get()) != 1 ||
            BN_mod_add(s.get(), s.get(), z.get(), order, ctx.get()) != 1 ||
            BN_mod_mul(s.get(), s.get(), k_inverse.get(), order, ctx.get()) != 1) {
            break;
        }
        if (BN_is_zero(s.get())) continue;
        OPENSSL_cleanse(candidate.data(), candidate.size());
        if (BN_bn2binpad(r.get(), r_bytes.data(), static_cast<int>(size)) !=
                static_cast<int>(size) ||
            BN_bn2binpad(s.get(), s_bytes.data(), static_cast<int>(size)) !=
                static_cast<int>(size)) {
            return failed();
        }
        return encode_ecdsa_signature(ByteView(r_bytes.data(), size),
                                      ByteView(s_bytes.data(), size));
    }
    OPENSSL_cleanse(candidate.data(), candidate.size());
    return failed();
}

}  // namespace ts::sign
