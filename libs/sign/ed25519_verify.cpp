// Ed25519 with strict rules checked by us before OpenSSL's verification:
// OpenSSL accepts, for instance, the identity key with R the identity and
// S = 0 for any message.
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

#include "sign/signature_value.hpp"

namespace ts::sign {

namespace {

// Checks an Ed25519 signature in two stages: the key, S and R must first pass the strict rules,
// and then OpenSSL verifies the message. decode() turns 32 bytes into an affine point, and
// small_order() doubles it three times with add() to see whether it ends at the identity. A key
// that is not a point is an error, while a fault in the signature, or a key of small order, gives
// false.
struct Ed25519Free {
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using Bn = std::unique_ptr<BIGNUM, Ed25519Free>;

Bn bn_hex(const char* hex) {
    // BN_hex2bn allocates the number when it is given a null pointer.
    BIGNUM* out = nullptr;
    BN_hex2bn(&out, hex);
    return Bn(out);
}

Bn bn_new() { return Bn(BN_new()); }

// The field, the curve constant d and the group order L.
struct Constants {
    Bn p = bn_hex("7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffed");
    Bn d = bn_hex("52036cee2b6ffe738cc740797779e89800700a4d4141d8ab75eb4dca135978a3");
    Bn l = bn_hex("1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed");
};

const Constants& constants() {
    // The constants are built on the first call and then shared; they are read and not changed.
    static const Constants c;
    return c;
}

struct Point {
    Bn x = bn_new();
    Bn y = bn_new();
};

Bn little_endian(ByteView bytes) {
    return Bn(BN_lebin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

// RFC 8032 section 5.1.3; nothing when the bytes are not a point.
std::optional<Point> decode(ByteView encoded, BN_CTX* ctx) {
    const Constants& c = constants();
    // The array holds exactly 32 bytes, so callers must check or cut the length before calling.
    std::array<std::uint8_t, 32> bytes;
    std::ranges::copy(encoded, bytes.begin());
    // The top bit of the last byte carries the parity of x and must be cleared before the rest is
    // read as y.
    const bool sign = (bytes[31] & 0x80) != 0;
    bytes[31] &= 0x7F;
    Point point;
    point.y = little_endian(bytes);
    Bn y2 = bn_new(), u = bn_new(), v = bn_new(), x2 = bn_new();
    if (!point.y || !point.x || !y2 || !u || !v || !x2) return std::nullopt;
    // A y of p or more would be a second spelling of a smaller value, p itself standing for 0, so
    // it is refused and not reduced.
    if (BN_cmp(point.y.get(), c.p.get()) >= 0) return std::nullopt;
    // Solves the curve equation for x: x^2 = (y^2 - 1) / (d y^2 + 1) mod p.
    if (BN_mod_sqr(y2.get(), point.y.get(), c.p.get(), ctx) != 1 ||
        BN_mod_sub(u.get(), y2.get(), BN_value_one(), c.p.get(), ctx) != 1 ||
        BN_mod_mul(v.get(), c.d.get(), y2.get(), c.p.get(), ctx) != 1 ||
        BN_mod_add(v.get(), v.get(), BN_value_one(), c.p.get(), ctx) != 1 ||
        BN_mod_inverse(v.get(), v.get(), c.p.get(), ctx) == nullptr ||
        BN_mod_mul(x2.get(), u.get(), v.get(), c.p.get(), ctx) != 1) {
        return std::nullopt;
    }
    if (BN_is_zero(x2.get())) {
        // When x is 0 there is no second root for the sign bit to select, so y = 1 with the bit
        // set is not a valid encoding.
        if (sign) return std::nullopt;
        BN_zero(point.x.get());
        return point;
    }
    if (BN_mod_sqrt(point.x.get(), x2.get(), c.p.get(), ctx) == nullptr) return std::nullopt;
    // The roots x and p - x differ in parity because p is odd, so subtracting from p gives the one
    // the sign bit asks for.
    if (BN_is_odd(point.x.get()) != sign && BN_sub(point.x.get(), c.p.get(), point.x.get()) != 1) {
        return std::nullopt;
    }
    return point;
}

// Affine twisted Edwards addition (a = -1); complete on this curve.
bool add(Point& out, const Point& a, const Point& b, BN_CTX* ctx) {
    const Constants& c = constants();
    const BIGNUM* p = c.p.get();
    Bn xy = bn_new(), yx = bn_new(), yy = bn_new(), xx = bn_new(), t = bn_new(), den1 = bn_new(),
       den2 = bn_new();
    // The sum is built in a separate point and moved to `out` at the very end, so `out` may be the
    // same object as `a` and `b`, as it is when small_order() doubles.
    Point r;
    return xy && yx && yy && xx && t && den1 && den2 && r.x && r.y &&
           BN_mod_mul(xy.get(), a.x.get(), b.y.get(), p, ctx) == 1 &&
           BN_mod_mul(yx.get(), a.y.get(), b.x.get(), p, ctx) == 1 &&
           BN_mod_mul(yy.get(), a.y.get(), b.y.get(), p, ctx) == 1 &&
           BN_mod_mul(xx.get(), a.x.get(), b.x.get(), p, ctx) == 1 &&
           BN_mod_mul(t.get(), xx.get(), yy.get(), p, ctx) == 1 &&
           BN_mod_mul(t.get(), t.get(), c.d.get(), p, ctx) == 1 &&
           BN_mod_add(den1.get(), BN_value_one(), t.get(), p, ctx) == 1 &&
           BN_mod_sub(den2.get(), BN_value_one(), t.get(), p, ctx) == 1 &&
           BN_mod_inverse(den1.get(), den1.get(), p, ctx) != nullptr &&
           BN_mod_inverse(den2.get(), den2.get(), p, ctx) != nullptr &&
           BN_mod_add(r.x.get(), xy.get(), yx.get(), p, ctx) == 1 &&
           BN_mod_mul(r.x.get(), r.x.get(), den1.get(), p, ctx) == 1 &&
           BN_mod_add(r.y.get(), yy.get(), xx.get(), p, ctx) == 1 &&
           BN_mod_mul(r.y.get(), r.y.get(), den2.get(), p, ctx) == 1 && (out = std::move(r), true);
}

// A point whose order divides the cofactor 8: [8]P is the identity.
bool small_order(const Point& point, BN_CTX* ctx) {
    Point q;
    // A failed calculation counts as small order, so the caller refuses the signature instead of
    // going on without the check.
    if (!BN_copy(q.x.get(), point.x.get()) || !BN_copy(q.y.get(), point.y.get())) return true;
    // Three doublings give [2]P, [4]P and [8]P. The point (0, -1) becomes (0, 1) at the first one
    // and stays there.
    for (int i = 0; i < 3; ++i) {
        if (!add(q, q, q, ctx)) return true;
    }
    return BN_is_zero(q.x.get()) && BN_is_one(q.y.get());
}

}  // namespace

SignResult<bool> verify_ed25519(ByteView key, ByteView message, ByteView signature) {
    std::unique_ptr<BN_CTX, Ed25519Free> ctx(BN_CTX_new());
    if (!ctx) return std::unexpected(SignError::crypto("Ed25519: out of memory"));
    if (key.size() != 32) return std::unexpected(malformed("Ed25519 key"));
    const auto a = decode(key, ctx.get());
    if (!a) return std::unexpected(malformed("Ed25519 key"));
    // The signature is looked at after the key, so a malformed key is reported even when the
    // signature has the wrong length too.
    if (signature.size() != 64) return false;
    Bn s = little_endian(signature.subspan(32));
    // S must be below the group order L. Without this bound, S + L would satisfy the same equation
    // and give a second signature for the same message.
    if (!s || BN_cmp(s.get(), constants().l.get()) >= 0) return false;
    const auto r = decode(signature.first(32), ctx.get());
    if (!r || small_order(*r, ctx.get()) || small_order(*a, ctx.get())) return false;

    std::unique_ptr<EVP_PKEY, Ed25519Free> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    std::unique_ptr<EVP_MD_CTX, Ed25519Free> md(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named, and the message is passed whole in a
    // single call.
    if (!pkey || !md ||
        EVP_DigestVerifyInit_ex(md.get(), nullptr, nullptr, nullptr, nullptr, pkey.get(),
                                nullptr) != 1) {
        return false;
    }
    return EVP_DigestVerify(md.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}

}  // namespace ts::sign
