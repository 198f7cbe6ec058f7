/*
 * Checks private key reading and generation against keys written by the openssl command and
 * against PKCS#8 structures built by hand. An openssl key must come back with the same
 * SubjectPublicKeyInfo bytes and give a signature that verifies under it. The hand-built keys
 * cover what the command is not asked for: RSA sizes out of range, absent curves, and scalars of a
 * wrong length or value. The tests share no state; each use of openssl has its own scratch
 * directory.
 */
#include "sign/private_key.hpp"

#include <gtest/gtest.h>

#include "sign/der_write.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/signature_value.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::hex;

// A PKCS#8 key made by openssl, and its SubjectPublicKeyInfo as openssl writes it.
struct OpensslKey {
    ByteBuffer pkcs8;
    ByteBuffer spki;
};

// Makes a PEM key, rewrites it as an unencrypted DER PrivateKeyInfo and derives the public key
// from that. The steps are joined by `&&`, so a failure stops the rest; callers test `pkcs8` for
// emptiness before they use the result.
OpensslKey openssl_key(const std::string& algorithm_options) {
    testing::ScratchDir dir;
    const std::string key = dir.file("key.der");
    const std::string pub = dir.file("pub.der");
    const std::string pem = dir.file("key.pem");
    testing::run_command("openssl genpkey " + algorithm_options + " -out " + pem +
                         " 2>/dev/null && openssl pkcs8 -topk8 -nocrypt -in " + pem +
                         " -outform DER -out " + key + " && openssl pkey -inform DER -in " + key +
                         " -pubout -outform DER -out " + pub + " 2>/dev/null");
    return {testing::read_file_bytes(key), testing::read_file_bytes(pub)};
}

// The curve can be named in the AlgorithmIdentifier, inside the ECPrivateKey, in both or in
// neither. The scalar goes in as given, whatever its length.
ByteBuffer ec_pkcs8(std::optional<std::string_view> algorithm_curve, ByteView scalar,
                    std::optional<std::string_view> inner_curve) {
    std::vector<ByteBuffer> ec = {der_integer(ByteBuffer{1}), der_tlv(tag::kOctetString, scalar)};
    // 0xA0 is the constructed context tag [0] of the optional curve parameters. The public key
    // field [1] is not written, so a reader has to compute the point from the scalar.
    if (inner_curve) ec.push_back(der_tlv(0xA0, der_oid(*inner_curve)));
    std::vector<ByteBuffer> algorithm = {der_oid(kEcPublicKeyOid)};
    if (algorithm_curve) algorithm.push_back(der_oid(*algorithm_curve));
    // `ByteBuffer{0}` is one zero octet, the content of version 0, not an empty buffer.
    return der_sequence({der_tlv(tag::kInteger, ByteBuffer{0}), der_sequence(algorithm),
                         der_tlv(tag::kOctetString, der_sequence(ec))});
}

TEST(ParsePrivateKey, OpensslKeysGiveTheirPublicKeysAndSign) {
    const std::string options[] = {
        "-algorithm EC -pkeyopt ec_paramgen_curve:P-256",
        "-algorithm EC -pkeyopt ec_paramgen_curve:P-384",
        "-algorithm RSA -pkeyopt rsa_keygen_bits:2048",
    };
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        const OpensslKey made = openssl_key(option);
        ASSERT_FALSE(made.pkcs8.empty());
        auto key = parse_private_key(made.pkcs8);
        ASSERT_TRUE(key.has_value()) << key.error().message();
        EXPECT_EQ(encode_subject_public_key_info(key->public_key), made.spki);
        EXPECT_TRUE(std::ranges::equal(key->pkcs8_der.view(), made.pkcs8));

        const ByteBuffer message = bytes_of("message");
        // Signing takes the message itself, while verifying below takes its digest. SHA-256 is
        // used for the P-384 key too.
        auto value = sign_with_private_key(*key, DigestAlgorithm::Sha256, message);
        ASSERT_TRUE(value.has_value());
        const SignatureAlgorithm scheme =
            std::holds_alternative<key::Rsa>(key->public_key)
                ? SignatureAlgorithm(scheme::RsaPkcs1v15{DigestAlgorithm::Sha256})
                : SignatureAlgorithm(scheme::Ecdsa{DigestAlgorithm::Sha256});
        ReadingNotes notes;
        auto verified = verify_signature_value(key->public_key, scheme, DigestAlgorithm::Sha256,
                                               compute_digest(DigestAlgorithm::Sha256, {message}),
                                               *value, notes);
        // A value only means that the check could be carried out; the bool inside it says whether
        // the signature matches.
        ASSERT_TRUE(verified.has_value());
        EXPECT_TRUE(*verified);
    }
}

// openssl makes all three keys, so the refusal comes from our reader. An unknown curve or
// algorithm is unsupported and named by its OID, while an RSA key that is too short counts as
// malformed.
TEST(ParsePrivateKey, RefusedKeys) {
    struct Case {
        std::string options;
        SignError error;
    };
    const Case cases[] = {
        {"-algorithm EC -pkeyopt ec_paramgen_curve:secp256k1",
         SignError::unsupported("elliptic curve 1.3.132.0.10")},
        {"-algorithm ED25519", SignError::unsupported("private key algorithm 1.3.101.112")},
        {"-algorithm RSA -pkeyopt rsa_keygen_bits:1024",
         SignError::malformed("RSA private key: TooSmall")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const OpensslKey made = openssl_key(c.options);
        // Tells a failed openssl run apart from a refused key.
        ASSERT_FALSE(made.pkcs8.empty());
        auto key = parse_private_key(made.pkcs8);
        ASSERT_FALSE(key.has_value());
        EXPECT_EQ(key.error(), c.error);
    }
}

// A PKCS#8 RSA key of the given RSAPrivateKey INTEGER magnitudes.
ByteBuffer rsa_pkcs8(const std::vector<ByteBuffer>& integers) {
    std::vector<ByteBuffer> rsa;
    for (const ByteBuffer& value : integers) rsa.push_back(der_integer(value));
    return der_sequence({der_tlv(tag::kInteger, ByteBuffer{0}),
                         der_algorithm_identifier(kRsaEncryptionOid, ByteView(hex("05 00"))),
                         der_tlv(tag::kOctetString, der_sequence(rsa))});
}

TEST(ParsePrivateKey, RsaSizesAndEncodingsOutsideTheOffer) {
    // OpenSSL reads the integers without checking them, so sizes can be
    // tried without making such keys.
    ByteBuffer big(8200 / 8, 0xC3);
    // 2040 / 8 = 255 octets, 8 bits under the 2048 minimum; the 1025 octets of `big` are 8 bits
    // over the 8192 maximum. 0xC3 has its top bit set, so each octet counts in full.
    ByteBuffer small(2040 / 8, 0xC3);
    const ByteBuffer one = hex("01");
    const ByteBuffer e = hex("01 00 01");
    struct Case {
        ByteBuffer pkcs8;
        std::string error;
    };
    // The integers follow RSAPrivateKey: version (zero, as an empty magnitude), modulus, public
    // and private exponent, two primes, two CRT exponents, coefficient. The last case stops after
    // the public exponent; its modulus is too large as well, but the encoding error is the one
    // reported.
    const Case cases[] = {
        {rsa_pkcs8({{}, big, e, big, one, one, one, one, one}), "RSA private key: TooLarge"},
        {rsa_pkcs8({{}, small, e, small, one, one, one, one, one}), "RSA private key: TooSmall"},
        {rsa_pkcs8({{}, big, e}), "RSA private key: InvalidEncoding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto key = parse_private_key(c.pkcs8);
        ASSERT_FALSE(key.has_value());
        EXPECT_EQ(key.error(), SignError::malformed(c.error));
    }
}

TEST(ParsePrivateKey, EcScalarsAndCurves) {
    const std::string_view p256 = "1.2.840.10045.3.1.7";
    ByteBuffer short_scalar(31, 0x11);
    ByteBuffer long_scalar(33, 0x11);
    ByteBuffer zero(32, 0x00);
    // The order of the P-256 group. Valid scalars run from 1 to order - 1, so this is the smallest
    // value of the right length that is too large.
    ByteBuffer order = hex("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551");

    // Curve only inside the ECPrivateKey.
    auto inner = parse_private_key(ec_pkcs8(std::nullopt, ByteBuffer(32, 0x11), p256));
    ASSERT_TRUE(inner.has_value());
    EXPECT_TRUE(std::holds_alternative<private_key::EcP256>(inner->variant));

    // A short scalar is left-padded: same key as the padded one.
    auto padded = parse_private_key(ec_pkcs8(p256, short_scalar, std::nullopt));
    ByteBuffer full = short_scalar;
    full.insert(full.begin(), 0x00);
    auto explicit_full = parse_private_key(ec_pkcs8(p256, full, std::nullopt));
    ASSERT_TRUE(padded.has_value());
    ASSERT_TRUE(explicit_full.has_value());
    // Only the public keys are compared: `pkcs8_der` keeps the input, and the two inputs differ by
    // the zero octet.
    EXPECT_EQ(padded->public_key, explicit_full->public_key);

    for (const ByteBuffer& bad : {long_scalar, zero, order}) {
        auto key = parse_private_key(ec_pkcs8(p256, bad, std::nullopt));
        ASSERT_FALSE(key.has_value());
        EXPECT_EQ(key.error(), SignError::malformed("P-256 key"));
    }
    auto no_curve = parse_private_key(ec_pkcs8(std::nullopt, ByteBuffer(32, 0x11), std::nullopt));
    ASSERT_FALSE(no_curve.has_value());
    EXPECT_EQ(no_curve.error(), SignError::malformed("EC curve"));
}

TEST(ParsePrivateKey, DamagedInputFailsCleanly) {
    const OpensslKey made = openssl_key("-algorithm EC -pkeyopt ec_paramgen_curve:P-256");
    ASSERT_FALSE(made.pkcs8.empty());
    // Tries each proper prefix, from the empty input to one octet short.
    for (std::size_t length = 0; length < made.pkcs8.size(); ++length) {
        EXPECT_FALSE(parse_private_key(ByteView(made.pkcs8).first(length)).has_value());
    }
    ByteBuffer trailing = made.pkcs8;
    // A complete key followed by one more octet must fail too, so reading may not simply stop at
    // the end of the SEQUENCE.
    trailing.push_back(0);
    EXPECT_FALSE(parse_private_key(trailing).has_value());
    // Well-formed DER, but a SEQUENCE with nothing except version 0, so the error is about the
    // structure and not the encoding.
    EXPECT_EQ(parse_private_key(hex("30 03 02 01 00")).error(),
              SignError::malformed("PrivateKeyInfo"));
}

TEST(GenerateKeys, NewKeysReadBackAndOnlyOfferedSizes) {
    auto ec = generate_ec_key();
    ASSERT_TRUE(ec.has_value()) << ec.error().message();
    ASSERT_TRUE(std::holds_alternative<key::EcP256>(ec->public_key));
    // An uncompressed point: the octet 04 and two coordinates of 32 octets, 1 + 2 * 32 = 65.
    EXPECT_EQ(std::get<key::EcP256>(ec->public_key).point.size(), 65u);
    auto again = generate_ec_key();
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->public_key, ec->public_key);

    // openssl reads our PKCS#8 and derives the same public key.
    testing::ScratchDir dir;
    testing::write_file_bytes(dir.file("key.der"),
                              ByteBuffer(ec->pkcs8_der.view().begin(), ec->pkcs8_der.view().end()));
    testing::run_command("openssl pkey -inform DER -in " + dir.file("key.der") +
                         " -pubout -outform DER -out " + dir.file("pub.der"));
    EXPECT_EQ(testing::read_file_bytes(dir.file("pub.der")),
              encode_subject_public_key_info(ec->public_key));

    auto rsa = generate_rsa_key(2048);
    ASSERT_TRUE(rsa.has_value()) << rsa.error().message();
    ASSERT_TRUE(std::holds_alternative<key::Rsa>(rsa->public_key));
    // 2048 / 8 = 256, so the modulus carries no leading zero octet.
    EXPECT_EQ(std::get<key::Rsa>(rsa->public_key).modulus.size(), 256u);

    EXPECT_EQ(generate_rsa_key(1024).error(), SignError::unsupported("1024-bit RSA keys"));
}

}  // namespace
}  // namespace ts::sign
