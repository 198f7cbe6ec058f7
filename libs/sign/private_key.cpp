/*
 * Turns PKCS#8 private keys into a SigningKey and makes new RSA and P-256 keys. parse_private_key
 * reads the outer structure and chooses the EC or RSA path by the algorithm OID; either path
 * returns the private form, the public part and the whole input. Both generators encode their new
 * key as PKCS#8 and hand it to that same parser, so a generated key passes the same checks as a
 * loaded one.
 */
#include "sign/private_key.hpp"

#include <fmt/format.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/x509.h>

#include <array>
#include <memory>

#include "sign/der_write.hpp"
#include "sign/random_bytes.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kP256CurveOid = "1.2.840.10045.3.1.7";
constexpr std::string_view kP384CurveOid = "1.3.132.0.34";
constexpr unsigned kMinRsaBits = 2048;
constexpr unsigned kMaxRsaBits = 8192;

// One deleter with an overload for each OpenSSL type, so KeyOwned picks the right free function at
// compile time. A further type needs its overload here.
struct PrivateKeyFree {
    void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
    // The number may be a private scalar, so it is wiped as well as freed.
    void operator()(BIGNUM* p) const { BN_clear_free(p); }
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
    void operator()(PKCS8_PRIV_KEY_INFO* p) const { PKCS8_PRIV_KEY_INFO_free(p); }
};
template <class T>
using KeyOwned = std::unique_ptr<T, PrivateKeyFree>;

// DER integers are signed, so a positive value whose top bit is set carries a leading zero: 00 C1
// 5F becomes C1 5F. A lone 00 stays, so zero does not turn into an empty buffer.
ByteBuffer integer_magnitude(ByteView content) {
    if (content.size() > 1 && content[0] == 0) content = content.subspan(1);
    return ByteBuffer(content.begin(), content.end());
}

// The uncompressed public point of a valid scalar; nothing when the scalar is
// zero or not below the order.
std::optional<ByteBuffer> public_point(int nid, ByteView scalar) {
    KeyOwned<EC_GROUP> group(EC_GROUP_new_by_curve_name(nid));
    KeyOwned<BN_CTX> ctx(BN_CTX_secure_new());
    KeyOwned<BIGNUM> x(BN_secure_new());
    if (!group || !ctx || !x) return std::nullopt;
    // Has to be set before the multiplication, so that OpenSSL uses its constant-time paths for
    // the secret scalar.
    BN_set_flags(x.get(), BN_FLG_CONSTTIME);
    // The allowed values are 1 to order - 1. Zero would give the point at infinity, and a larger
    // value would give the same point as a smaller scalar.
    if (BN_bin2bn(scalar.data(), static_cast<int>(scalar.size()), x.get()) == nullptr ||
        BN_is_zero(x.get()) || BN_cmp(x.get(), EC_GROUP_get0_order(group.get())) >= 0) {
        return std::nullopt;
    }
    KeyOwned<EC_POINT> point(EC_POINT_new(group.get()));
    if (!point ||
        EC_POINT_mul(group.get(), point.get(), x.get(), nullptr, nullptr, ctx.get()) != 1) {
        return std::nullopt;
    }
    // Room for the larger curve: one format byte and two 48-byte coordinates make 97. P-256 fills
    // 1 + 2 * 32 = 65, so only the reported length is returned.
    std::array<std::uint8_t, 97> out{};
    std::size_t length = EC_POINT_point2oct(group.get(), point.get(),
                                            POINT_CONVERSION_UNCOMPRESSED, out.data(),
                                            out.size(), ctx.get());
    if (length == 0) return std::nullopt;
    return ByteBuffer(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
}

SignResult<SigningKey> parse_ec_key(ByteView whole, const std::vector<DerElement>& algorithm,
                                    ByteView inner) {
    auto ec = read_der(inner, false);
    if (!ec) return std::unexpected(ec.error());
    auto children = der_children(*ec);
    if (!children) return std::unexpected(children.error());
    if (children->size() < 2) return std::unexpected(malformed("ECPrivateKey"));
    auto secret = expect_tag((*children)[1], tag::kOctetString, "EC private key");
    if (!secret) return std::unexpected(secret.error());

    std::string curve;
    // The curve in the algorithm parameters wins. If they are present but no OID, parsing fails
    // and does not fall back to the inner structure.
    if (algorithm.size() >= 2) {
        auto oid = read_oid(algorithm[1]);
        if (!oid) return std::unexpected(oid.error());
        curve = std::move(*oid);
    } else {
        std::optional<std::string> found;
        for (const DerElement& child : *children) {
            // 0xA0 is the context tag [0] with the curve parameters. Only the first one is tried;
            // if it cannot be read, the curve counts as malformed.
            if (child.tag != 0xA0) continue;
            auto element = read_der(child.content, false);
            if (element) {
                auto oid = read_oid(*element);
                if (oid) found = std::move(*oid);
            }
            break;
        }
        if (!found) return std::unexpected(malformed("EC curve"));
        curve = std::move(*found);
    }
    const bool p256 = curve == kP256CurveOid;
    if (!p256 && curve != kP384CurveOid) {
        return std::unexpected(SignError::unsupported(fmt::format("elliptic curve {}", curve)));
    }
    const std::size_t width = p256 ? 32 : 48;
    const std::string_view fault = p256 ? "P-256 key" : "P-384 key";
    ByteView scalar = secret->content;
    // A scalar written without its leading zeros is accepted and padded on the left: 31 bytes for
    // P-256 get one zero in front. The upper limit also keeps the copy below from starting before
    // the buffer.
    if (scalar.size() < 24 || scalar.size() > width) return std::unexpected(malformed(fault));
    ByteBuffer padded(width, 0);
    std::copy(scalar.begin(), scalar.end(), padded.end() - static_cast<std::ptrdiff_t>(scalar.size()));
    SecretBytes full(padded);
    // Wiped only once full has been built from it; freeing the vector would leave the scalar in
    // memory.
    OPENSSL_cleanse(padded.data(), padded.size());
    // The public point is computed from the scalar and a public key in the input is not read, so
    // the two halves of the result belong together. Scalars out of range are refused here too.
    auto point = public_point(p256 ? NID_X9_62_prime256v1 : NID_secp384r1, full.view());
    if (!point) return std::unexpected(malformed(fault));
    if (p256) {
        return SigningKey{private_key::EcP256{std::move(full)}, key::EcP256{std::move(*point)},
                          SecretBytes(whole)};
    }
    return SigningKey{private_key::EcP384{std::move(full)}, key::EcP384{std::move(*point)},
                      SecretBytes(whole)};
}

// OpenSSL's key from the whole PKCS#8 input, else from the RSAPrivateKey;
// the reason of the second attempt when both fail.
std::expected<std::shared_ptr<EVP_PKEY>, std::string_view> load_rsa(ByteView whole,
                                                                    ByteView inner) {
    auto accept = [](EVP_PKEY* key) -> std::expected<std::shared_ptr<EVP_PKEY>, std::string_view> {
        // Takes ownership before the first check, so a refused key is freed on each early return.
        std::shared_ptr<EVP_PKEY> owned(key, private_key::EvpPkeyFree{});
        if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) return std::unexpected("WrongAlgorithm");
        const int bits = EVP_PKEY_get_bits(key);
        if (bits < static_cast<int>(kMinRsaBits)) return std::unexpected("TooSmall");
        if (bits > static_cast<int>(kMaxRsaBits)) return std::unexpected("TooLarge");
        return owned;
    };
    const unsigned char* cursor = whole.data();
    KeyOwned<PKCS8_PRIV_KEY_INFO> info(
        d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, static_cast<long>(whole.size())));
    if (info) {
        if (EVP_PKEY* key = EVP_PKCS82PKEY(info.get())) {
            // A refusal here is not final. A 1024-bit key fails as TooSmall, is tried again from
            // the inner bytes, and the second TooSmall is the one reported.
            if (auto loaded = accept(key)) return loaded;
        }
    }
    // The first decoder moves the cursor, so it has to be set anew.
    cursor = inner.data();
    EVP_PKEY* key = d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(inner.size()));
    if (key == nullptr) return std::unexpected("InvalidEncoding");
    return accept(key);
}

SignResult<SigningKey> parse_rsa_key(ByteView whole, ByteView inner) {
    auto rsa = read_der(inner, false);
    if (!rsa) return std::unexpected(rsa.error());
    auto children = der_children(*rsa);
    if (!children) return std::unexpected(children.error());
    if (children->size() < 3) return std::unexpected(malformed("RSAPrivateKey"));
    // An RSAPrivateKey starts with version, modulus and public exponent, hence elements 1 and 2.
    key::Rsa public_key{integer_magnitude((*children)[1].content),
                        integer_magnitude((*children)[2].content)};
    auto pair = load_rsa(whole, inner);
    if (!pair) {
        return std::unexpected(
            SignError::malformed(fmt::format("RSA private key: {}", pair.error())));
    }
    return SigningKey{private_key::Rsa{std::move(*pair)}, std::move(public_key),
                      SecretBytes(whole)};
}

}  // namespace

SignResult<SigningKey> parse_private_key(ByteView der) {
    auto top = read_der(der, false);
    if (!top) return std::unexpected(top.error());
    auto children = der_children(*top);
    if (!children) return std::unexpected(children.error());
    // Version, algorithm and key octets are required; elements after the third are ignored.
    if (children->size() < 3) return std::unexpected(malformed("PrivateKeyInfo"));
    auto algorithm = der_children((*children)[1]);
    if (!algorithm) return std::unexpected(algorithm.error());
    if (algorithm->empty()) return std::unexpected(malformed("key algorithm"));
    auto oid = read_oid((*algorithm)[0]);
    if (!oid) return std::unexpected(oid.error());
    auto octets = expect_tag((*children)[2], tag::kOctetString, "private key");
    if (!octets) return std::unexpected(octets.error());
    if (*oid == kEcPublicKeyOid) return parse_ec_key(der, *algorithm, octets->content);
    if (*oid == kRsaEncryptionOid) return parse_rsa_key(der, octets->content);
    return std::unexpected(SignError::unsupported(fmt::format("private key algorithm {}", *oid)));
}

SignResult<SigningKey> generate_rsa_key(unsigned bits) {
    if (bits != 2048 && bits != 3072 && bits != 4096) {
        return std::unexpected(SignError::unsupported(fmt::format("{}-bit RSA keys", bits)));
    }
    std::unique_ptr<EVP_PKEY, private_key::EvpPkeyFree> pair(EVP_RSA_gen(bits));
    if (!pair) return std::unexpected(SignError::crypto("RSA key generation failed"));
    KeyOwned<PKCS8_PRIV_KEY_INFO> info(EVP_PKEY2PKCS8(pair.get()));
    unsigned char* encoded = nullptr;
    // With a null pointer OpenSSL allocates the output, which must be freed here. A failed
    // conversion gives -1 and so shares the error path below.
    const int length = info ? i2d_PKCS8_PRIV_KEY_INFO(info.get(), &encoded) : -1;
    if (length <= 0) return std::unexpected(SignError::crypto("RSA key encoding failed"));
    SecretBytes pkcs8(ByteView(encoded, static_cast<std::size_t>(length)));
    // The plain encoding is wiped once pkcs8 has been built from it; the parser reads pkcs8.
    OPENSSL_clear_free(encoded, static_cast<std::size_t>(length));
    return parse_private_key(pkcs8.view());
}

SignResult<SigningKey> generate_ec_key() {
    std::array<std::uint8_t, 32> scalar{};
    std::optional<ByteBuffer> point;
    // An invalid scalar is drawn again, not reduced by the order, which would favour some values.
    // The P-256 order is close to 2^256, so a second draw is needed about once in 2^32. A failing
    // random source ends the loop with its error.
    while (!point) {
        auto filled = fill_random(scalar);
        if (!filled) return std::unexpected(filled.error());
        point = public_point(NID_X9_62_prime256v1, scalar);
    }
    // The curve is left out here because the outer algorithm names it, and that is where
    // parse_ec_key looks first. This inner version is 1, while the outer one is 0.
    ByteBuffer ec_private = der_sequence(
        {der_integer(ByteBuffer{1}), der_tlv(tag::kOctetString, scalar),
         der_tlv(0xA1, der_bit_string(*point))});
    OPENSSL_cleanse(scalar.data(), scalar.size());
    ByteBuffer info = der_sequence(
        {der_tlv(tag::kInteger, ByteBuffer{0}),
         der_sequence({der_oid(kEcPublicKeyOid), der_oid(kP256CurveOid)}),
         der_tlv(tag::kOctetString, ec_private)});
    OPENSSL_cleanse(ec_private.data(), ec_private.size());
    // Kept in a local so that the encoded key can be wiped before returning, whether or not
    // parsing succeeded.
    auto key = parse_private_key(info);
    OPENSSL_cleanse(info.data(), info.size());
    return key;
}

}  // namespace ts::sign
