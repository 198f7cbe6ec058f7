/*
 * Checks signing and key-store conversion against published vectors, against this library's own
 * verifier and against the openssl command line. The fixed P-256 and P-384 scalars make ECDSA
 * results repeatable, so the vector test compares whole encoded values, while RSA keys are
 * generated afresh and judged by verification. A recording signer stands in for external keys and
 * shows what reaches it, including that refused digests do not. The last tests feed raw r and s
 * bytes to the conversion, covering exact DER output and inputs it must reject.
 */
#include "sign/sign_with_key.hpp"

#include <gtest/gtest.h>

#include "sign/der.hpp"
#include "sign/private_key.hpp"
#include "sign/signature_value.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::hex;
using testing::hex_of;

// RFC 6979 appendix A.2.5 (P-256) and A.2.6 (P-384).
const ByteBuffer kP256Scalar =
    hex("C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721");
// Each point must belong to the scalar above it: signing uses the scalar, verification the point,
// so a mismatch would show up as failed verification.
const ByteBuffer kP256Point = hex(
    "04 60FED4BA255A9D31C961EB74C6356D68C049B8923B61FA6CE669622E60F29FB6"
    "7903FE1008B8BC99A41AE9E95628BC64F2F1B20C2D7E9F5177A3C294D4462299");
const ByteBuffer kP384Scalar = hex(
    "6B9D3DAD2E1B8C1C05B19875B6659F4DE23C3B667BF297BA9AA47740787137D8"
    "96D5724E4C70A825F872C9EA60D2EDF5");
const ByteBuffer kP384Point = hex(
    "04 EC3A4E415B4E19A4568618029F427FA5DA9A8BC4AE92E02E06AAE5286B300C64"
    "DEF8F0EA9055866064A254515480BC13"
    "8015D9B72D7D57244EA8EF9AC0C621896708A59367F9DFB9F54CA84B3F1C9DB1"
    "288B231C3AE0D4FE7344FD2533264720");

SigningKey p256_key() {
    return SigningKey{private_key::EcP256{SecretBytes(kP256Scalar)}, key::EcP256{kP256Point}, {}};
}
SigningKey p384_key() {
    return SigningKey{private_key::EcP384{SecretBytes(kP384Scalar)}, key::EcP384{kP384Point}, {}};
}

SigningKey rsa_key() {
    auto key = generate_rsa_key(2048);
    // ASSERT macros need a function returning void, so a failed generation ends the process here.
    if (!key) std::abort();
    return std::move(*key);
}

// A signer that records what it was asked and answers with fixed bytes.
class RecordingSigner : public KeySigner {
  public:
    // The method is const in the interface, hence the mutable fields. The message is copied
    // because the view may not outlive the call.
    SignResult<ByteBuffer> sign_message(DigestAlgorithm algorithm,
                                        ByteView message) const override {
        ++calls;
        last_algorithm = algorithm;
        last_message.assign(message.begin(), message.end());
        return hex("0102");
    }
    mutable int calls = 0;
    mutable DigestAlgorithm last_algorithm = DigestAlgorithm::None;
    mutable ByteBuffer last_message;
};

TEST(SignWithPrivateKey, Rfc6979Vectors) {
    struct Case {
        SigningKey (*key)();
        DigestAlgorithm digest;
        std::string message;
        std::string r;
        std::string s;
    };
    const Case cases[] = {
        {p256_key, DigestAlgorithm::Sha256, "sample",
         "EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716",
         "F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8"},
        {p256_key, DigestAlgorithm::Sha256, "test",
         "F1ABB023518351CD71D881567B1EA663ED3EFCF6C5132B354F28D3B0B7D38367",
         "019F4113742A2B14BD25926B49C649155F267E60D3814B4C0CC84250E46F0083"},
        {p384_key, DigestAlgorithm::Sha384, "sample",
         "94EDBB92A5ECB8AAD4736E56C691916B3F88140666CE9FA73D64C4EA95AD133C"
         "81A648152E44ACF96E36DD1E80FABE46",
         "99EF4AEB15F178CEA1FE40DB2603138F130E740A19624526203B6351D0A3A94F"
         "A329C145786E679E7B82C71A38628AC8"},
        {p384_key, DigestAlgorithm::Sha384, "test",
         "8203B63D3C853E8D77227FB377BCF7B7B772E97892A80F36AB775D509D7A5FEB"
         "0542A7F0812998DA8F1DD3CA3CF023DB",
         "DDD0760448D42D8A43AF45AF836FCE4DE8BE06B485E9B61B827C2F13173923E0"
         "6A739F040649A667BF3B828246BAA5A5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        auto value = sign_with_private_key(c.key(), c.digest, bytes_of(c.message));
        ASSERT_TRUE(value.has_value()) << value.error().message();
        // Compares the DER form, not bare halves. For the first case r starts with EF and s with
        // F7, so both need a sign byte and the value is 2 + 35 + 35 = 72 bytes.
        EXPECT_EQ(*value, encode_ecdsa_signature(hex(c.r), hex(c.s)));
        // Signing again must give identical bytes, since the nonce comes from the key and digest
        // rather than from a random source.
        auto again = sign_with_private_key(c.key(), c.digest, bytes_of(c.message));
        EXPECT_EQ(again, value);
    }
}

TEST(SignWithPrivateKey, ValuesVerifyWithOurChecksAndWithOpenssl) {
    struct Case {
        SigningKey key;
        SignatureAlgorithm scheme;
        DigestAlgorithm digest;
        // Exact size for RSA, where 2048 bits are 256 bytes; upper bound for ECDSA. A P-256
        // integer takes at most 2 + 33 bytes, so the limit is 2 + 2 * 35 = 72; for P-384 it is 2 +
        // 2 * 51 = 104.
        std::size_t max_length;
    };
    Case cases[] = {
        {rsa_key(), scheme::RsaPkcs1v15{DigestAlgorithm::Sha256}, DigestAlgorithm::Sha256, 256},
        {rsa_key(), scheme::RsaPkcs1v15{DigestAlgorithm::Sha512}, DigestAlgorithm::Sha512, 256},
        {p256_key(), scheme::Ecdsa{DigestAlgorithm::Sha256}, DigestAlgorithm::Sha256, 72},
        {p384_key(), scheme::Ecdsa{DigestAlgorithm::Sha384}, DigestAlgorithm::Sha384, 104},
        // A longer digest is cut to the order's size, a shorter one taken whole.
        {p256_key(), scheme::Ecdsa{DigestAlgorithm::Sha512}, DigestAlgorithm::Sha512, 72},
        {p384_key(), scheme::Ecdsa{DigestAlgorithm::Sha256}, DigestAlgorithm::Sha256, 104},
    };
    testing::ScratchDir dir;
    const ByteBuffer message = bytes_of("the signed attributes of a signature");
    for (const Case& c : cases) {
        SCOPED_TRACE(digest_algorithm_name(c.digest));
        auto value = sign_with_private_key(c.key, c.digest, message);
        ASSERT_TRUE(value.has_value()) << value.error().message();
        if (std::holds_alternative<key::Rsa>(c.key.public_key)) {
            EXPECT_EQ(value->size(), c.max_length);
        } else {
            // ECDSA values vary in length: leading zero bytes of r or s are dropped, and the sign
            // byte appears only when the top bit is set.
            EXPECT_LE(value->size(), c.max_length);
        }
        const ByteBuffer digest = compute_digest(c.digest, {message});
        ReadingNotes notes;
        auto verified = verify_signature_value(c.key.public_key, c.scheme, c.digest, digest,
                                               *value, notes);
        ASSERT_TRUE(verified.has_value());
        EXPECT_TRUE(*verified);
        EXPECT_TRUE(notes.empty());

        testing::write_file_bytes(dir.file("spki.der"),
                                  encode_subject_public_key_info(c.key.public_key));
        // pkeyutl is given the digest as its input, not the message. The three files are
        // overwritten for each case.
        testing::write_file_bytes(dir.file("digest.bin"), digest);
        testing::write_file_bytes(dir.file("sig.bin"), *value);
        // RSA padding embeds the hash's identifier, so openssl must be told which digest to
        // expect; ECDSA signs the bare digest and needs no option. The two branches cover just the
        // SHA-256 and SHA-512 used by the RSA cases.
        std::string options;
        if (std::holds_alternative<key::Rsa>(c.key.public_key)) {
            options = c.digest == DigestAlgorithm::Sha512 ? " -pkeyopt digest:sha512"
                                                          : " -pkeyopt digest:sha256";
        }
        auto result = testing::run_command(
            "openssl pkeyutl -verify -pubin -keyform DER -inkey " + dir.file("spki.der") +
            " -in " + dir.file("digest.bin") + " -sigfile " + dir.file("sig.bin") + options +
            " 2>&1");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("Signature Verified Successfully"), std::string::npos);

        // A different message must not verify: the value really depends on it.
        ReadingNotes other_notes;
        auto other = verify_signature_value(c.key.public_key, c.scheme, c.digest,
                                            compute_digest(c.digest, {bytes_of("other")}),
                                            *value, other_notes);
        ASSERT_TRUE(other.has_value());
        EXPECT_FALSE(*other);
    }
}

// The nonce generator uses the curve's hash whatever digest is signed, so
// these differ from the appendix's values for the mixed pairs, which use the
// signature's digest in the generator as well.
TEST(SignWithPrivateKey, NonceUsesTheCurvesHash) {
    auto p256 = sign_with_private_key(p256_key(), DigestAlgorithm::Sha512, bytes_of("sample"));
    ASSERT_TRUE(p256.has_value());
    // Inequality alone would also hold for a broken value; the P-256 with SHA-512 case of the
    // verification test covers correctness for this pair.
    EXPECT_NE(*p256, encode_ecdsa_signature(
                         hex("8496A60B5E9B47C825488827E0495B0E3FA109EC4568FD3F8D1097678EB97F00"),
                         hex("2362AB1ADBE2B8ADF9CB9EDAB740EA6049C028114F2460F96554F61FAE3302FE")));
}

TEST(SignWithPrivateKey, OlderDigestsAreRefusedForEveryKey) {
    auto signer = std::make_shared<RecordingSigner>();
    const SigningKey external{private_key::External{signer}, key::EcP256{kP256Point}, {}};
    const DigestAlgorithm refused[] = {DigestAlgorithm::Sha1, DigestAlgorithm::Sha224,
                                       DigestAlgorithm::Sha512_256, DigestAlgorithm::Sha3_256,
                                       DigestAlgorithm::Ripemd160};
    for (DigestAlgorithm digest : refused) {
        for (const SigningKey& key : {p256_key(), p384_key(), external}) {
            auto value = sign_with_private_key(key, digest, bytes_of("m"));
            ASSERT_FALSE(value.has_value());
            EXPECT_EQ(value.error(),
                      SignError::unsupported(std::string(digest_algorithm_name(digest)) +
                                             " for new signatures"));
        }
    }
    // Zero calls shows that the digest is refused before dispatch; a check made after signing
    // would return the same error but leave a count of five.
    EXPECT_EQ(signer->calls, 0);
}

TEST(SignWithPrivateKey, ExternalKeyGetsTheMessageAndItsAnswerIsKept) {
    auto signer = std::make_shared<RecordingSigner>();
    // The empty RSA public key is enough, as dispatch looks only at the private variant.
    const SigningKey external{private_key::External{signer}, key::Rsa{}, {}};
    auto value = sign_with_private_key(external, DigestAlgorithm::Sha384, bytes_of("message"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, hex("0102"));
    EXPECT_EQ(signer->last_algorithm, DigestAlgorithm::Sha384);
    EXPECT_EQ(signer->last_message, bytes_of("message"));
}

TEST(KeyStoreSignatureValue, RawValuesBecomeDer) {
    const ByteBuffer r(32, 0x80);  // top bit set: the INTEGER needs a sign byte
    const ByteBuffer s = hex("00000000000000000000000000000000000000000000000000000000000000 05");
    ByteBuffer raw = r;
    raw.insert(raw.end(), s.begin(), s.end());
    auto value = key_store_signature_value(key::EcP256{kP256Point}, raw);
    ASSERT_TRUE(value.has_value());
    // r takes 2 + 33 bytes (21 hex is 33) and s, stripped of its padding, takes 2 + 1, so the
    // sequence holds 38 bytes, 26 in hex.
    EXPECT_EQ(*value, hex("30 26 02 21 00"
                          "8080808080808080808080808080808080808080808080808080808080808080"
                          "02 01 05"));
    EXPECT_LE(value->size(), 72u);

    // The leading zero must survive: an RSA value has the fixed width of the modulus, so trimming
    // it as for r and s would break it.
    const ByteBuffer rsa_raw = hex("00 01 02 03");
    EXPECT_EQ(key_store_signature_value(key::Rsa{}, rsa_raw), rsa_raw);
}

TEST(KeyStoreSignatureValue, UnreadableValuesAndOtherKeysFail) {
    const std::string p256_text = "the key store returned an invalid P-256 signature: signature error";
    const std::string p384_text = "the key store returned an invalid P-384 signature: signature error";
    // r is zero while s, all 01 bytes, is in range, so only the lower bound can cause the failure.
    ByteBuffer zero_r(64, 0x01);
    std::fill_n(zero_r.begin(), 32, 0x00);
    ByteBuffer order_s(64, 0x01);  // s equal to the order is out of range
    const ByteBuffer order =
        hex("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551");
    std::copy(order.begin(), order.end(), order_s.begin() + 32);
    struct Case {
        PublicKey key;
        ByteBuffer raw;
        std::string text;
    };
    // 63 and 65 bytes sit on either side of the required 64, and 64 is wrong for P-384, which
    // needs 96. The keys carry no point because only the key type is consulted.
    const Case cases[] = {
        {key::EcP256{}, ByteBuffer(63, 0x01), p256_text},
        {key::EcP256{}, ByteBuffer(65, 0x01), p256_text},
        {key::EcP256{}, zero_r, p256_text},
        {key::EcP256{}, order_s, p256_text},
        {key::EcP384{}, ByteBuffer(64, 0x01), p384_text},
    };
    for (const Case& c : cases) {
        auto value = key_store_signature_value(c.key, c.raw);
        ASSERT_FALSE(value.has_value());
        EXPECT_EQ(value.error(), SignError::crypto(c.text));
    }
    // 132 bytes are two 66-byte halves, the right width for P-521, so the refusal is due to the
    // key type. It is an unsupported error, unlike the crypto errors above.
    auto p521 = key_store_signature_value(key::EcP521{}, ByteBuffer(132, 0x01));
    ASSERT_FALSE(p521.has_value());
    EXPECT_EQ(p521.error(), SignError::unsupported("signing with ECDSA P-521 keys"));
}

}  // namespace
}  // namespace ts::sign
