// ECDSA on the NIST and Brainpool curves. Key points are decoded by us (the
// compact 0x05 form is not OpenSSL's); the arithmetic is OpenSSL's.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/objects.h>
#include <openssl/params.h>

#include <algorithm>
#include <memory>

#include "sign/der_write.hpp"
#include "sign/signature_value.hpp"

namespace ts::sign {

namespace {

// Verifies an ECDSA signature over a digest that the caller has already computed. verify_ecdsa()
// picks the curve from the key's type, and verify_on_curve() turns the key point into its
// uncompressed form and the signature into r and s of equal width before OpenSSL sees either. A
// key point that cannot be decoded is returned as an error, while an unreadable or wrong signature
// gives false. Signatures in a tolerated but irregular encoding are still checked, and a note is
// added to the caller's list.
struct CurveInfo {
    int nid;
    std::size_t field_size;
    std::string_view key_error;
};

struct EcdsaVerifyFree {
    void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
    // Plain BN_free is enough here, as verification handles public values.
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
template <class T>
using VerifyOwned = std::unique_ptr<T, EcdsaVerifyFree>;

constexpr CurveInfo curve_info(key::Curve curve) {
    switch (curve) {
        case key::Curve::P256:
            return {NID_X9_62_prime256v1, 32, "P-256 key"};
        case key::Curve::P384:
            return {NID_secp384r1, 48, "P-384 key"};
        case key::Curve::P521:
            // The size is in whole bytes, rounded up: 521 bits need 66 bytes, since 65 bytes hold
            // 520.
            return {NID_secp521r1, 66, "P-521 key"};
        case key::Curve::BrainpoolP256r1:
            return {NID_brainpoolP256r1, 32, "brainpoolP256r1 key"};
        case key::Curve::BrainpoolP384r1:
            return {NID_brainpoolP384r1, 48, "brainpoolP384r1 key"};
        case key::Curve::BrainpoolP512r1:
            break;
    }
    return {NID_brainpoolP512r1, 64, "brainpoolP512r1 key or signature"};
}

// SEC 1 point decoding plus the compact form (x only, y the smaller root).
// Returns the uncompressed encoding of a valid point.
std::optional<ByteBuffer> decode_point(const EC_GROUP* group, ByteView point,
                                       std::size_t field_size, bool only_uncompressed) {
    if (point.empty()) return std::nullopt;
    const std::uint8_t form = point[0];
    const bool x_only = form == 0x02 || form == 0x03 || form == 0x05;
    // Other leading bytes are refused here, including the hybrid forms 0x06 and 0x07, which
    // OpenSSL's own decoder would accept.
    if (form != 0x04 && (!x_only || only_uncompressed)) return std::nullopt;
    // On a curve with 32-byte coordinates this means exactly 33 bytes for an x-only form and 65
    // for the uncompressed one.
    if (point.size() != (x_only ? 1 + field_size : 1 + 2 * field_size)) return std::nullopt;

    VerifyOwned<BN_CTX> ctx(BN_CTX_new());
    VerifyOwned<EC_POINT> decoded(EC_POINT_new(group));
    if (!ctx || !decoded) return std::nullopt;
    ByteBuffer encoding(point.begin(), point.end());
    // OpenSSL does not know 0x05, so the point is first decoded as 0x02, which yields the even
    // root. That need not be the smaller one, so the choice is made again below.
    if (form == 0x05) encoding[0] = 0x02;
    // Checks the coordinates against p and the curve equation, and finds y.
    if (EC_POINT_oct2point(group, decoded.get(), encoding.data(), encoding.size(), ctx.get()) !=
        1) {
        return std::nullopt;
    }
    if (form == 0x05) {
        VerifyOwned<BIGNUM> p(BN_new()), y(BN_new()), other(BN_new());
        if (!p || !y || !other) return std::nullopt;
        if (EC_GROUP_get_curve(group, p.get(), nullptr, nullptr, ctx.get()) != 1 ||
            EC_POINT_get_affine_coordinates(group, decoded.get(), nullptr, y.get(), ctx.get()) !=
                1 ||
            BN_sub(other.get(), p.get(), y.get()) != 1) {
            return std::nullopt;
        }
        // The two roots are y and p - y. With p = 23 and y = 16 the other root is 7, so the point
        // is inverted to get the smaller one; with y = 4 the other is 19 and the point stays.
        if (BN_cmp(y.get(), other.get()) > 0 &&
            EC_POINT_invert(group, decoded.get(), ctx.get()) != 1) {
            return std::nullopt;
        }
    }
    ByteBuffer out(1 + 2 * field_size);
    // The call returns the number of bytes written, or 0 on failure, so one comparison covers both
    // an error and an unexpected length.
    if (EC_POINT_point2oct(group, decoded.get(), POINT_CONVERSION_UNCOMPRESSED, out.data(),
                           out.size(), ctx.get()) != out.size()) {
        return std::nullopt;
    }
    return out;
}

// r and s (already in canonical width) against the uncompressed key point.
bool openssl_ecdsa_verify(int nid, ByteView uncompressed_point, ByteView digest, ByteView rs) {
    const std::size_t w = rs.size() / 2;
    // The signature is written afresh as DER from r and s, so OpenSSL gets the same form whether
    // the input was DER, irregular DER or raw.
    const ByteBuffer signature =
        der_sequence({der_integer(rs.first(w)), der_integer(rs.subspan(w))});
    const char* group_name = OBJ_nid2sn(nid);
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>(group_name),
                                         0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY,
                                          const_cast<std::uint8_t*>(uncompressed_point.data()),
                                          uncompressed_point.size()),
        OSSL_PARAM_construct_end(),
    };
    VerifyOwned<EVP_PKEY_CTX> from(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* raw = nullptr;
    if (!from || EVP_PKEY_fromdata_init(from.get()) != 1 ||
        EVP_PKEY_fromdata(from.get(), &raw, EVP_PKEY_PUBLIC_KEY, const_cast<OSSL_PARAM*>(params)) !=
            1) {
        return false;
    }
    // Ownership is taken once the import has succeeded; the key must outlive the verify call
    // below.
    VerifyOwned<EVP_PKEY> pkey(raw);
    VerifyOwned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, pkey.get(), nullptr));
    if (!ctx || EVP_PKEY_verify_init(ctx.get()) != 1) return false;
    // OpenSSL returns 1 for a match, 0 for a mismatch and a negative value for an error. Comparing
    // with 1 turns the last two into false.
    return EVP_PKEY_verify(ctx.get(), signature.data(), signature.size(), digest.data(),
                           digest.size()) == 1;
}

// Leading zeros dropped, left-padded to `width`; nothing when too wide.
std::optional<ByteBuffer> fixed_width_integer(ByteView value, std::size_t width) {
    // For a width of 32, a zero byte followed by 32 value bytes loses the zero, and a 31-byte
    // value gains one in front. An empty or all-zero value becomes 32 zero bytes.
    std::size_t skip = 0;
    while (skip < value.size() && value[skip] == 0) ++skip;
    const ByteView rest = value.subspan(skip);
    if (rest.size() > width) return std::nullopt;
    ByteBuffer out(width - rest.size(), 0);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

template <key::Curve C>
SignResult<bool> verify_on_curve(const key::Ec<C>& ec, ByteView digest, ByteView signature,
                                 ReadingNotes& notes) {
    constexpr CurveInfo info = curve_info(C);
    constexpr bool brainpool512 = C == key::Curve::BrainpoolP512r1;
    VerifyOwned<EC_GROUP> group(EC_GROUP_new_by_curve_name(info.nid));
    if (!group) return std::unexpected(SignError::crypto("elliptic curve unavailable"));
    std::optional<ByteBuffer> rs;
    // brainpoolP512r1 looks at the signature before the key.
    if constexpr (brainpool512) {
        // With both a bad signature and a bad key, this curve therefore answers false, where the
        // others report the malformed key. Moving this step would change which result the caller
        // gets.
        rs = decode_ecdsa_signature(signature, info.field_size, notes);
        if (!rs) return false;
    }
    // The last argument limits brainpoolP512r1 to the uncompressed form; the other curves also
    // take the x-only forms.
    const auto point = decode_point(group.get(), ec.point, info.field_size, brainpool512);
    if (!point) return std::unexpected(malformed(info.key_error));
    if constexpr (!brainpool512) {
        rs = decode_ecdsa_signature(signature, info.field_size, notes);
        if (!rs) return false;
    }
    return openssl_ecdsa_verify(info.nid, *point, digest, *rs);
}

}  // namespace

std::optional<ByteBuffer> decode_ecdsa_signature(ByteView signature, std::size_t field_size,
                                                 ReadingNotes& notes) {
    auto header = read_der_header(signature, false);
    if (header && header->tag == tag::kSequence &&
        std::ranges::all_of(header->rest, [](std::uint8_t b) { return b == 0; })) {
        auto parts = der_children(*header);
        if (parts && parts->size() == 2 && (*parts)[0].tag == tag::kInteger &&
            (*parts)[1].tag == tag::kInteger) {
            // Zero bytes after the sequence are tolerated but count as a flaw. Any other trailing
            // byte has already ruled out the DER reading.
            bool flawed = !header->rest.empty();
            for (const DerElement& part : *parts) {
                const ByteView v = part.content;
                // An integer is flawed when it is empty, negative or padded without need: 00 7F is
                // flawed, while 00 80 needs its zero to stay positive. A flaw adds a note, and the
                // bytes are then read as an unsigned value.
                flawed = flawed || v.empty() || v[0] >= 0x80 ||
                         (v.size() > 1 && v[0] == 0 && v[1] < 0x80);
            }
            if (flawed) notes.emplace_back(kEcdsaNotCanonicalNote);
            auto r = fixed_width_integer((*parts)[0].content, field_size);
            auto s = fixed_width_integer((*parts)[1].content, field_size);
            // Once two integers have been found, one that is too wide ends the attempt; the raw
            // reading below is not tried.
            if (!r || !s) return std::nullopt;
            r->insert(r->end(), s->begin(), s->end());
            return r;
        }
    }
    // Anything that is not a sequence of two integers can still be r and s side by side, which
    // requires exactly twice the field size.
    if (signature.size() != 2 * field_size) return std::nullopt;
    notes.emplace_back(kEcdsaRawNote);
    return ByteBuffer(signature.begin(), signature.end());
}

SignResult<bool> verify_ecdsa(const PublicKey& key, ByteView digest, ByteView signature,
                              ReadingNotes& notes) {
    return std::visit(
        [&]<class K>(const K& k) -> SignResult<bool> {
            // The test is made at compile time for each key type. A key without a point cannot
            // have made an ECDSA signature, so the answer is false and not an error.
            if constexpr (requires { k.point; }) {
                return verify_on_curve(k, digest, signature, notes);
            } else {
                return false;
            }
        },
        key);
}

}  // namespace ts::sign
