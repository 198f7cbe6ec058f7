/*
 * Checks signature verification against signatures made by OpenSSL, against encodings assembled by
 * hand and against published Ed25519 vectors. Keys are mostly generated afresh and passed through
 * the library's own DER parser by public_key_of; openssl_sign and rsa_raw_sign then produce values
 * that the tests damage or re-encode. Three outcomes are kept apart throughout: true, false for a
 * bad value or a mismatched scheme, and an error for a key that cannot be used. The list of
 * reading notes is compared too, because it shows which tolerance was applied and how far a check
 * got before it stopped.
 */
#include "sign/signature_value.hpp"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::hex;
using enum DigestAlgorithm;

// One deleter overloaded for the OpenSSL types used here, so that unique_ptr releases them even
// when an ASSERT leaves a test early.
struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Bn = std::unique_ptr<BIGNUM, Free>;

Key value_rsa_key(unsigned bits) {
    // EVP_PKEY_Q_keygen is variadic and reads the RSA size as a size_t. Without the cast an
    // unsigned int would be passed, which is undefined behavior where the two types differ.
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(bits)));
}
Key ec_key(const char* curve) { return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve)); }

PublicKey public_key_of(EVP_PKEY* pkey) {
    // i2d_PUBKEY allocates the buffer itself when the pointer is null, and the caller has to free
    // it; the bytes are copied into spki first.
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(pkey, &der);
    EXPECT_GT(length, 0);
    const ByteBuffer spki(der, der + length);
    OPENSSL_free(der);
    auto element = read_der(spki, false);
    EXPECT_TRUE(element.has_value());
    auto key = parse_subject_public_key_info(*element);
    EXPECT_TRUE(key.has_value());
    return *key;
}

// A signature over `message` with OpenSSL's own padding; `pss_salt` selects
// PSS with MGF1 over `mgf1`.
ByteBuffer openssl_sign(EVP_PKEY* pkey, const char* md, ByteView message,
                        std::optional<int> pss_salt = std::nullopt, const char* mgf1 = nullptr) {
    std::unique_ptr<EVP_MD_CTX, Free> ctx(EVP_MD_CTX_new());
    // Set by EVP_DigestSignInit_ex and owned by ctx, so it must not be freed separately.
    EVP_PKEY_CTX* pctx = nullptr;
    // md is null for Ed25519, which takes no separate digest.
    EXPECT_EQ(EVP_DigestSignInit_ex(ctx.get(), &pctx, md, nullptr, nullptr, pkey, nullptr), 1);
    if (pss_salt) {
        EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING), 1);
        EXPECT_EQ(EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, *pss_salt), 1);
        EXPECT_EQ(EVP_PKEY_CTX_set_rsa_mgf1_md_name(pctx, mgf1, nullptr), 1);
    }
    std::size_t length = 0;
    // The first call only reports the largest possible length. The second writes the signature and
    // sets the real length, which for ECDSA varies with the DER integers, hence the resize.
    EXPECT_EQ(EVP_DigestSign(ctx.get(), nullptr, &length, message.data(), message.size()), 1);
    ByteBuffer signature(length);
    EXPECT_EQ(EVP_DigestSign(ctx.get(), signature.data(), &length, message.data(), message.size()),
              1);
    signature.resize(length);
    return signature;
}

// The RSA private operation on an encoded message we build ourselves.
ByteBuffer rsa_raw_sign(EVP_PKEY* pkey, ByteView em) {
    std::unique_ptr<EVP_PKEY_CTX, Free> ctx(EVP_PKEY_CTX_new(pkey, nullptr));
    EXPECT_EQ(EVP_PKEY_sign_init(ctx.get()), 1);
    // Without padding, em must be exactly as long as the modulus and smaller than it in value. The
    // leading zero byte of the encoded messages takes care of the latter.
    EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING), 1);
    std::size_t length = 0;
    EXPECT_EQ(EVP_PKEY_sign(ctx.get(), nullptr, &length, em.data(), em.size()), 1);
    ByteBuffer signature(length);
    EXPECT_EQ(EVP_PKEY_sign(ctx.get(), signature.data(), &length, em.data(), em.size()), 1);
    return signature;
}

// Takes the bytes by value, so the caller's buffer stays intact. The index wraps around the
// length, which must not be zero.
ByteBuffer flipped(ByteBuffer bytes, std::size_t index) {
    bytes[index % bytes.size()] ^= 0x01;
    return bytes;
}

const ByteBuffer kMessage = testing::bytes_of("the signed attributes");

TEST(SignatureValue, SignaturesMadeByOpenSslVerifyAndOneFlippedBitFails) {
    struct Row {
        const char* name;
        // The row owns its key and therefore cannot be copied, so the loop below takes rows by
        // reference.
        Key key;
        const char* md;
        DigestAlgorithm digest;
        SignatureAlgorithm algorithm;
        std::optional<int> pss_salt = std::nullopt;
        const char* mgf1 = nullptr;
    };
    // Some rows are there for their sizes. With a 2049-bit modulus the PSS encoded message has
    // 2048 bits, so 256 bytes against a modulus of 257. P-256 with SHA-512 has a digest longer
    // than the group order, of which only the leftmost 256 bits count; P-384 with SHA-1 has a
    // shorter one.
    Row rows[] = {
        {"RSA-2048 SHA-256", value_rsa_key(2048), "SHA256", Sha256, scheme::RsaPkcs1v15{Sha256}},
        {"RSA-1024 SHA-1", value_rsa_key(1024), "SHA1", Sha1, scheme::RsaPkcs1v15{Sha1}},
        {"RSA-2048 SHA3-256", value_rsa_key(2048), "SHA3-256", Sha3_256,
         scheme::RsaPkcs1v15{Sha3_256}},
        {"PSS salt 32 MGF1 SHA-256", value_rsa_key(2048), "SHA256", Sha256,
         scheme::RsaPss{Sha256, Sha256, 32}, 32, "SHA256"},
        {"PSS SHA-384 with MGF1 SHA-256", value_rsa_key(2048), "SHA384", Sha384,
         scheme::RsaPss{Sha384, Sha256, 48}, 48, "SHA256"},
        {"PSS on a 2049-bit modulus", value_rsa_key(2049), "SHA256", Sha256,
         scheme::RsaPss{Sha256, Sha256, 32}, 32, "SHA256"},
        {"P-256", ec_key("P-256"), "SHA256", Sha256, scheme::Ecdsa{Sha256}},
        {"P-384 SHA-1", ec_key("P-384"), "SHA1", Sha1, scheme::Ecdsa{Sha1}},
        {"P-521 SHA-512", ec_key("P-521"), "SHA512", Sha512, scheme::Ecdsa{Sha512}},
        {"P-256 SHA-512", ec_key("P-256"), "SHA512", Sha512, scheme::Ecdsa{Sha512}},
        {"brainpoolP256r1", ec_key("brainpoolP256r1"), "SHA256", Sha256, scheme::Ecdsa{Sha256}},
        {"brainpoolP384r1", ec_key("brainpoolP384r1"), "SHA384", Sha384, scheme::Ecdsa{Sha384}},
        {"brainpoolP512r1", ec_key("brainpoolP512r1"), "SHA512", Sha512, scheme::Ecdsa{Sha512}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.key);
        const PublicKey key = public_key_of(row.key.get());
        const ByteBuffer signature =
            openssl_sign(row.key.get(), row.md, kMessage, row.pss_salt, row.mgf1);
        const ByteBuffer digest = compute_digest(row.digest, {kMessage});
        ReadingNotes notes;
        EXPECT_EQ(verify_signature_value(key, row.algorithm, row.digest, digest, signature, notes),
                  true);
        // Checked before the damaged signatures are tried, as those share the list and may add
        // notes of their own.
        EXPECT_TRUE(notes.empty());
        // The first, a middle and the last byte. In a DER signature the first is the SEQUENCE tag,
        // so that flip breaks the encoding and not a number.
        for (std::size_t at : {std::size_t{0}, signature.size() / 2, signature.size() - 1}) {
            EXPECT_EQ(verify_signature_value(key, row.algorithm, row.digest, digest,
                                             flipped(signature, at), notes),
                      false)
                << at;
        }
        // Byte 3 lies in the part of the digest that is used even where ECDSA truncates it.
        EXPECT_EQ(verify_signature_value(key, row.algorithm, row.digest, flipped(digest, 3),
                                         signature, notes),
                  false);
    }
}

TEST(SignatureValue, RsaToleratedLengthsAndDigestInfo) {
    const Key pkey = value_rsa_key(1024);
    const PublicKey key = public_key_of(pkey.get());
    const auto& rsa = std::get<key::Rsa>(key);
    const ByteBuffer digest = compute_digest(Sha256, {kMessage});
    const SignatureAlgorithm pkcs1 = scheme::RsaPkcs1v15{Sha256};
    // 128 bytes for this 1024-bit key.
    const std::size_t k = rsa.modulus.size();
    // Builds the PKCS#1 v1.5 block 00 01 FF..FF 00 T, exactly k bytes long. A SHA-256 DigestInfo
    // with NULL has 51 bytes, which leaves 128 - 51 - 3 = 74 bytes of FF; without NULL it has 49,
    // which leaves 76.
    auto em_for = [&](const ByteBuffer& t) {
        ByteBuffer em{0x00, 0x01};
        em.insert(em.end(), k - t.size() - 3, 0xFF);
        em.push_back(0x00);
        em.insert(em.end(), t.begin(), t.end());
        return em;
    };
    const ByteBuffer standard = rsa_raw_sign(pkey.get(), em_for(digest_info(Sha256, digest, true)));
    // A zero byte in front leaves the number unchanged, so only the length differs.
    ByteBuffer longer{0x00};
    longer.insert(longer.end(), standard.begin(), standard.end());
    const ByteBuffer no_null = rsa_raw_sign(pkey.get(), em_for(digest_info(Sha256, digest, false)));
    ByteBuffer modulus_value = rsa.modulus;

    struct Case {
        const char* name;
        ByteBuffer value;
        bool expected;
        ReadingNotes notes;
    };
    // The length note depends on the length alone, so the empty value gets it although it fails.
    // The modulus and the all-zero value have the right length and are refused for their range,
    // without a note.
    const Case cases[] = {
        {"standard", standard, true, {}},
        {"one zero byte longer", longer, true, {std::string(kRsaLengthNote)}},
        {"DigestInfo without NULL", no_null, true, {std::string(kDigestInfoWithoutNullNote)}},
        {"equal to the modulus", modulus_value, false, {}},
        {"all zero", ByteBuffer(k, 0), false, {}},
        {"empty", {}, false, {std::string(kRsaLengthNote)}},
        {"a byte short, value too small",
         ByteBuffer(standard.begin() + 1, standard.end()),
         false,
         {std::string(kRsaLengthNote)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadingNotes notes;
        EXPECT_EQ(verify_signature_value(key, pkcs1, Sha256, digest, c.value, notes), c.expected);
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(SignatureValue, RsaSignatureShorterThanTheModulusVerifiesWithNote) {
    const Key pkey = value_rsa_key(1024);
    const PublicKey key = public_key_of(pkey.get());
    // About one signature in 256 starts with a zero byte; its signer may drop it.
    for (int i = 0; i < 5000; ++i) {
        // PKCS#1 v1.5 signatures are deterministic, so the message has to change for the signature
        // to change. At one chance in 256, 5000 tries all miss with a probability of about 3 in a
        // billion.
        const ByteBuffer message = testing::bytes_of("message " + std::to_string(i));
        const ByteBuffer signature = openssl_sign(pkey.get(), "SHA256", message);
        if (signature[0] != 0) continue;
        ReadingNotes notes;
        // Dropping the zero byte leaves 127 bytes that stand for the same number.
        EXPECT_EQ(verify_signature_value(key, scheme::RsaPkcs1v15{Sha256}, Sha256,
                                         compute_digest(Sha256, {message}),
                                         ByteView(signature).subspan(1), notes),
                  true);
        EXPECT_EQ(notes, ReadingNotes{std::string(kRsaLengthNote)});
        return;
    }
    FAIL() << "no signature with a leading zero byte";
}

TEST(SignatureValue, RsaKeyChecksInOrder) {
    const Key pkey = value_rsa_key(1024);
    // Must be a copy: the variant returned by public_key_of is a temporary.
    const auto good = std::get<key::Rsa>(public_key_of(pkey.get()));
    // 1024 full bytes below a leading 01 make 1024 * 8 + 1 = 8193 bits, one more than
    // kMaxRsaModulusBits.
    ByteBuffer too_large(1025, 0xFF);
    too_large[0] = 0x01;
    ByteBuffer even = good.modulus;
    // Clears the lowest bit, which makes the odd modulus even and changes nothing else.
    even.back() &= 0xFE;
    struct Case {
        const char* name;
        ByteBuffer modulus;
        ByteBuffer exponent;
        const char* error;
    };
    // The rows show which check wins. Size comes first, then the modulus; an exponent as large as
    // the modulus is reported as a modulus fault. The exponent's own form and range come last: 2
    // is even and so invalid, 1 is too small, and 02 00 00 00 01 is 2 * 2^32 + 1, above the limit.
    const Case cases[] = {
        {"8193 bits", too_large, hex("01 00 01"), "RSA key: modulus too large"},
        {"even modulus", even, hex("01 00 01"), "RSA key: invalid modulus"},
        {"zero modulus", hex("00"), hex("01"), "RSA key: invalid modulus"},
        {"exponent not below the modulus", good.modulus, good.modulus, "RSA key: invalid modulus"},
        {"exponent 2", good.modulus, hex("02"), "RSA key: invalid exponent"},
        {"empty exponent", good.modulus, {}, "RSA key: invalid exponent"},
        {"exponent 1", good.modulus, hex("01"), "RSA key: public exponent too small"},
        {"exponent 2^33 + 1", good.modulus, hex("02 00 00 00 01"),
         "RSA key: public exponent too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadingNotes notes;
        // The 3-byte signature has the wrong length for each of these keys, so a length check made
        // too early would leave a note.
        auto result =
            verify_signature_value(key::Rsa{c.modulus, c.exponent}, scheme::RsaPkcs1v15{Sha256},
                                   Sha256, ByteBuffer(32), ByteBuffer(3), notes);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), malformed(c.error));
        EXPECT_TRUE(notes.empty());  // key errors come before the length note
    }
    // The largest exponent allowed, 2^33 - 1, passes the checks.
    ReadingNotes notes;
    // The bytes 01 ff ff ff ff are 8589934591. The answer is false and not an error, which shows
    // that the key was accepted and only the value failed. The signature has full length and,
    // starting with 01, lies below the modulus.
    EXPECT_EQ(verify_signature_value(key::Rsa{good.modulus, hex("01 ff ff ff ff")},
                                     scheme::RsaPkcs1v15{Sha256}, Sha256, ByteBuffer(32),
                                     ByteBuffer(good.modulus.size(), 0x01), notes),
              false);
}

TEST(SignatureValue, PssRefusals) {
    const Key pkey = value_rsa_key(2048);
    const PublicKey key = public_key_of(pkey.get());
    const ByteBuffer digest = compute_digest(Sha256, {kMessage});
    // Made with a 32-byte salt and MGF1 over SHA-256; the checks below change one parameter at a
    // time.
    const ByteBuffer signature = openssl_sign(pkey.get(), "SHA256", kMessage, 32, "SHA256");
    ReadingNotes notes;
    // The salt length must match the declared one exactly, so 32 bytes of salt are refused where
    // 20 are announced.
    EXPECT_EQ(verify_signature_value(key, scheme::RsaPss{Sha256, Sha256, 20}, Sha256, digest,
                                     signature, notes),
              false);
    EXPECT_EQ(verify_signature_value(key, scheme::RsaPss{Sha256, Sha1, 32}, Sha256, digest,
                                     signature, notes),
              false);
    // A digest one byte short for SHA-256 gives false instead of being read past its end.
    EXPECT_EQ(verify_signature_value(key, scheme::RsaPss{Sha256, Sha256, 32}, Sha256,
                                     ByteView(digest).first(31), signature, notes),
              false);
    // The scheme decides: the same value under PKCS#1 v1.5 is no signature.
    EXPECT_EQ(
        verify_signature_value(key, scheme::RsaPkcs1v15{Sha256}, Sha256, digest, signature, notes),
        false);
    // A scheme of another key family is a mismatch, not an error.
    EXPECT_EQ(verify_signature_value(key, scheme::Ecdsa{Sha256}, Sha256, digest, signature, notes),
              false);
    EXPECT_TRUE(notes.empty());
}

TEST(SignatureValue, MgfAndXorHelpers) {
    // The result is as long as the shorter input: ff ^ 0f = f0, 0f ^ 0f = 00, and the third byte
    // is dropped.
    EXPECT_EQ(xor_bytes(hex("ff 0f 00"), hex("0f 0f")), hex("f0 00"));
    const ByteBuffer seed = hex("01 02 03");
    // 40 bytes need two SHA-256 blocks: all 32 bytes of the first and 8 of the second.
    const ByteBuffer mask = mgf1_mask(Sha256, seed, 40);
    ASSERT_EQ(mask.size(), 40u);
    // The MGF1 block counter, four bytes with the highest first, hashed after the seed.
    const std::uint8_t zero[4] = {0, 0, 0, 0}, one[4] = {0, 0, 0, 1};
    const ByteBuffer first = compute_digest(Sha256, {seed, ByteView(zero)});
    const ByteBuffer second = compute_digest(Sha256, {seed, ByteView(one)});
    EXPECT_EQ(ByteBuffer(mask.begin(), mask.begin() + 32), first);
    EXPECT_EQ(ByteBuffer(mask.begin() + 32, mask.end()),
              ByteBuffer(second.begin(), second.begin() + 8));
    // The NULL parameter is the pair 05 00. Without it both enclosing lengths drop by two, 0e to
    // 0c and 09 to 07. The digest length is not checked, so one byte will do here.
    EXPECT_EQ(digest_info(Sha1, hex("aa"), true),
              hex("30 0e 30 09 06 05 2b 0e 03 02 1a 05 00 04 01 aa"));
    EXPECT_EQ(digest_info(Sha1, hex("aa"), false),
              hex("30 0c 30 07 06 05 2b 0e 03 02 1a 04 01 aa"));
}

// r and s of a DER ECDSA signature as the raw halves of width w.
ByteBuffer raw_of(const ByteBuffer& der, std::size_t w) {
    ReadingNotes ignored;
    // The result is used without a check, so der must be decodable at width w.
    return *decode_ecdsa_signature(der, w, ignored);
}

// der_tlv writes r and s just as given, without adding a sign byte or removing zeros. This allows
// integers that are not canonical; der_integer is used below where the encoding has to be minimal.
ByteBuffer der_signature(ByteView r, ByteView s) {
    return der_sequence({der_tlv(tag::kInteger, r), der_tlv(tag::kInteger, s)});
}

TEST(SignatureValue, EcdsaEncodings) {
    const Key pkey = ec_key("P-256");
    const PublicKey key = public_key_of(pkey.get());
    const ByteBuffer digest = compute_digest(Sha256, {kMessage});
    const ByteBuffer der = openssl_sign(pkey.get(), "SHA256", kMessage);
    const ByteBuffer raw = raw_of(der, 32);
    // Both are views into raw, which has to stay alive and unchanged while they are used.
    const ByteView r = ByteView(raw).first(32), s = ByteView(raw).subspan(32);

    // The high-S twin n - s is as valid mathematically.
    const Bn n(BN_new()), s_bn(BN_bin2bn(s.data(), 32, nullptr)), high(BN_new());
    std::unique_ptr<EC_GROUP, decltype(&EC_GROUP_free)> group(
        EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1), EC_GROUP_free);
    ASSERT_EQ(EC_GROUP_get_order(group.get(), n.get(), nullptr), 1);
    ASSERT_EQ(BN_sub(high.get(), n.get(), s_bn.get()), 1);
    ByteBuffer high_s(32);
    // Pads on the left to 32 bytes, since n - s may have leading zero bytes.
    BN_bn2binpad(high.get(), high_s.data(), 32);

    // Two zero bytes are superfluous whatever r is: even an r with its top bit set needs only one.
    ByteBuffer padded_r{0x00, 0x00};
    padded_r.insert(padded_r.end(), r.begin(), r.end());
    // A leading 01 makes the number 33 bytes long, more than the 32 of the P-256 field, so it
    // cannot be trimmed to fit.
    ByteBuffer thirty_three_r{0x01};
    thirty_three_r.insert(thirty_three_r.end(), r.begin(), r.end());
    ByteBuffer trailing_zeros = der;
    trailing_zeros.insert(trailing_zeros.end(), {0x00, 0x00});
    ByteBuffer trailing_one = der;
    trailing_one.push_back(0x01);
    const std::string canonical(kEcdsaNotCanonicalNote), raw_note(kEcdsaRawNote);
    // Tells whether a 32-byte half, taken as a DER INTEGER, breaks the minimal form. 9a.. would
    // read as negative for want of a sign byte, 00 12.. has a zero too many, while 00 9a.. is
    // correct. r and s are random, so the expected note has to be worked out on each run.
    auto not_minimal = [](ByteView v) { return v[0] >= 0x80 || (v[0] == 0 && v[1] < 0x80); };

    struct Case {
        const char* name;
        ByteBuffer value;
        bool expected;
        ReadingNotes notes;
    };
    // Trailing bytes are tolerated only if they are zero. A refused value leaves no note in these
    // cases, and the high S passes without one because its DER is canonical. 63 bytes are neither
    // DER nor two halves of 32.
    const Case cases[] = {
        {"DER", der, true, {}},
        {"raw r and s", raw, true, {raw_note}},
        {"DER with two trailing zero bytes", trailing_zeros, true, {canonical}},
        {"DER followed by a nonzero byte", trailing_one, false, {}},
        {"superfluous padding of r", der_signature(padded_r, s), true, {canonical}},
        {"fixed-width halves without sign bytes", der_signature(r, s), true,
         (not_minimal(r) || not_minimal(s)) ? ReadingNotes{canonical} : ReadingNotes{}},
        {"r of 33 significant bytes",
         der_sequence({der_integer(thirty_three_r), der_integer(s)}),
         false,
         {}},
        {"high S", der_sequence({der_integer(r), der_integer(high_s)}), true, {}},
        {"r zero", der_sequence({der_tlv(tag::kInteger, hex("00")), der_integer(s)}), false, {}},
        {"63 raw bytes", ByteBuffer(raw.begin(), raw.end() - 1), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadingNotes notes;
        EXPECT_EQ(
            verify_signature_value(key, scheme::Ecdsa{Sha256}, Sha256, digest, c.value, notes),
            c.expected);
        EXPECT_EQ(notes, c.notes);
    }
}

// The uncompressed key point's y is the smaller root or not.
bool y_is_smaller_root(const ByteBuffer& point) {
    std::unique_ptr<EC_GROUP, decltype(&EC_GROUP_free)> group(
        EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1), EC_GROUP_free);
    // The point is 04, 32 bytes of x and 32 bytes of y, so y starts at offset 33.
    const Bn p(BN_new()), y(BN_bin2bn(point.data() + 33, 32, nullptr)), other(BN_new());
    EC_GROUP_get_curve(group.get(), p.get(), nullptr, nullptr, nullptr);
    // For a given x the two roots are y and p - y; comparing them tells which one this key has.
    BN_sub(other.get(), p.get(), y.get());
    return BN_cmp(y.get(), other.get()) <= 0;
}

TEST(SignatureValue, EcKeyPoints) {
    const ByteBuffer digest = compute_digest(Sha256, {kMessage});
    // A compact key 0x05 || x stands for the point whose y is the smaller root.
    bool seen[2] = {false, false};
    // A random key has the smaller root about half the time, so the loop makes new keys until it
    // has seen both kinds. That 64 keys are all of one kind has a probability of 2^-63.
    for (int i = 0; i < 64 && !(seen[0] && seen[1]); ++i) {
        const Key pkey = ec_key("P-256");
        const auto full = std::get<key::EcP256>(public_key_of(pkey.get())).point;
        ASSERT_EQ(full.size(), 65u);
        // Prefix and x only, 33 bytes; the prefix is replaced for each of the two short forms.
        ByteBuffer compact(full.begin(), full.begin() + 33);
        compact[0] = 0x05;
        ByteBuffer compressed = compact;
        // The prefix carries the parity of y, read from its last byte: 02 for even, 03 for odd.
        compressed[0] = static_cast<std::uint8_t>(0x02 | (full[64] & 1));
        const ByteBuffer signature = openssl_sign(pkey.get(), "SHA256", kMessage);
        const bool smaller = y_is_smaller_root(full);
        seen[smaller] = true;
        ReadingNotes notes;
        // With the larger root, the compact form stands for the point with p - y, which is a
        // different key, so the genuine signature must fail.
        EXPECT_EQ(verify_signature_value(key::EcP256{compact}, scheme::Ecdsa{Sha256}, Sha256,
                                         digest, signature, notes),
                  smaller);
        // The compressed form records which root is meant and so verifies for both kinds of key.
        EXPECT_EQ(verify_signature_value(key::EcP256{compressed}, scheme::Ecdsa{Sha256}, Sha256,
                                         digest, signature, notes),
                  true);
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    const Key pkey = ec_key("P-256");
    const auto full = std::get<key::EcP256>(public_key_of(pkey.get())).point;
    ByteBuffer hybrid = full;
    hybrid[0] = 0x06;
    ByteBuffer off_curve = full;
    // Changes y while x stays the same, so the pair no longer satisfies the curve equation.
    off_curve[64] ^= 0x01;
    ByteBuffer x_too_large = full;
    // 32 bytes of FF are larger than the field prime, so x is out of range.
    std::fill(x_too_large.begin() + 1, x_too_large.begin() + 33, 0xFF);
    // The single byte 00 is the encoding of the point at infinity. The last entry is the full
    // point with one byte missing.
    for (const ByteBuffer& bad : {hex("00"), ByteBuffer{}, hybrid, off_curve, x_too_large,
                                  ByteBuffer(full.begin(), full.end() - 1)}) {
        ReadingNotes notes;
        // 64 bytes would be read as a raw signature and earn a note, so the empty list shows that
        // decoding never got there.
        auto result = verify_signature_value(key::EcP256{bad}, scheme::Ecdsa{Sha256}, Sha256,
                                             digest, ByteBuffer(64, 1), notes);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), malformed("P-256 key"));
        EXPECT_TRUE(notes.empty());  // the key is decoded before the signature
    }
    ReadingNotes notes_p384;
    EXPECT_EQ(verify_signature_value(key::EcP384{hex("00")}, scheme::Ecdsa{Sha256}, Sha256, digest,
                                     ByteBuffer(96, 1), notes_p384)
                  .error(),
              malformed("P-384 key"));
    // The algorithm is compared before the key.
    ReadingNotes notes;
    // The same bad key that is an error under ECDSA gives plain false under an RSA scheme.
    EXPECT_EQ(verify_signature_value(key::EcP256{hex("00")}, scheme::RsaPkcs1v15{Sha256}, Sha256,
                                     digest, ByteBuffer(64, 1), notes),
              false);
}

TEST(SignatureValue, BrainpoolP512r1LooksAtTheSignatureFirst) {
    const Key pkey = ec_key("brainpoolP512r1");
    // An uncompressed point here has 1 + 64 + 64 = 129 bytes, so prefix and x take 65 and the last
    // byte of y is at index 128.
    const auto full = std::get<key::BrainpoolP512r1>(public_key_of(pkey.get())).point;
    ByteBuffer compressed(full.begin(), full.begin() + 65);
    compressed[0] = static_cast<std::uint8_t>(0x02 | (full[128] & 1));
    const ByteBuffer digest = compute_digest(Sha512, {kMessage});
    const ByteBuffer signature = openssl_sign(pkey.get(), "SHA512", kMessage);
    ReadingNotes notes;
    // The compressed form is refused on this curve, even though the signature belongs to the key.
    auto refused = verify_signature_value(key::BrainpoolP512r1{compressed}, scheme::Ecdsa{Sha512},
                                          Sha512, digest, signature, notes);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), malformed("brainpoolP512r1 key or signature"));
    // With the same unusable point, an undecodable signature gives false and not the key error.
    // The signature is thus decoded before the key, the reverse of P-256.
    EXPECT_EQ(verify_signature_value(key::BrainpoolP512r1{compressed}, scheme::Ecdsa{Sha512},
                                     Sha512, digest, hex("01 02 03"), notes),
              false);
}

TEST(SignatureValue, KeysThatSignMessagesOrCannotBeUsed) {
    const key::Unsupported secp256k1{"elliptic curve 1.3.132.0.10", {}};
    ReadingNotes notes;
    // The error must be the same under both algorithms, since an unusable key is reported before
    // the algorithm is looked at.
    for (const SignatureAlgorithm& algorithm :
         {SignatureAlgorithm(scheme::Ecdsa{Sha256}), SignatureAlgorithm(scheme::Ed25519{})}) {
        EXPECT_EQ(verify_signature_value(secp256k1, algorithm, Sha256, ByteBuffer(32),
                                         ByteBuffer(64), notes)
                      .error(),
                  SignError::unsupported("elliptic curve 1.3.132.0.10"));
        EXPECT_EQ(verify_message_signature(secp256k1, algorithm, kMessage, ByteBuffer(64)).error(),
                  SignError::unsupported("elliptic curve 1.3.132.0.10"));
        // Even the matching Ed25519 scheme does not help when only a digest is passed.
        EXPECT_EQ(verify_signature_value(key::Ed25519{ByteBuffer(32)}, algorithm, Sha256,
                                         ByteBuffer(32), ByteBuffer(64), notes)
                      .error(),
                  SignError::unsupported("Ed25519 signs the message, not a digest"));
    }
    // A usable key of the wrong kind gives false. The key is not examined, so these tiny numbers
    // do no harm.
    EXPECT_EQ(verify_message_signature(key::Rsa{hex("05"), hex("03")}, scheme::Ed25519{}, kMessage,
                                       ByteBuffer(64)),
              false);
}

TEST(SignatureValue, Ed25519) {
    // RFC 8032 section 7.1, tests 1 and 2.
    const ByteBuffer key1 = hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const ByteBuffer sig1 = hex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701c"
        "f9b46bd25bf5f0595bbe24655141438e7a100b");
    const ByteBuffer key2 = hex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const ByteBuffer sig2 = hex(
        "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0"
        "f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    const ByteBuffer msg2 = hex("72");
    // The identity as key and as R, with S = 0, "signs" every message.
    ByteBuffer identity(32, 0);
    // The encoding of the neutral point: y = 1 with the lowest byte first, and x = 0.
    identity[0] = 0x01;
    // R is the neutral point and S is 0. With the neutral point as key too, S * B = R + k * A
    // reads 0 = 0 for every k, so the equation holds whatever the message is.
    ByteBuffer forgery = identity;
    forgery.resize(64, 0);
    // S = L, and S = 0 under a real key.
    ByteBuffer s_is_l = sig1;
    const ByteBuffer l_le = hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
    // S is the second half of the signature, bytes 32 to 63. It is replaced by the group order L,
    // which is just out of range, as S must be below L.
    std::copy(l_le.begin(), l_le.end(), s_is_l.begin() + 32);
    // The field prime p = 2^255 - 19 with the lowest byte first; a y coordinate has to be smaller
    // than p.
    ByteBuffer y_is_p = hex("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f");

    struct Case {
        const char* name;
        ByteBuffer key;
        ByteBuffer message;
        ByteBuffer signature;
        SignResult<bool> expected;
    };
    // Faults of the signature give false, while a key of wrong length or with y out of range is an
    // error. Byte 40 of the flipped signature belongs to S.
    const Case cases[] = {
        {"RFC 8032 test 1", key1, {}, sig1, true},
        {"RFC 8032 test 2", key2, msg2, sig2, true},
        {"other message", key2, hex("73"), sig2, false},
        {"flipped bit", key1, {}, flipped(sig1, 40), false},
        {"63-byte signature", key1, {}, ByteBuffer(sig1.begin(), sig1.end() - 1), false},
        {"S not below L", key1, {}, s_is_l, false},
        {"identity forgery", identity, kMessage, forgery, false},
        {"31-byte key",
         ByteBuffer(key1.begin(), key1.end() - 1),
         {},
         sig1,
         std::unexpected(malformed("Ed25519 key"))},
        {"key y not below p", y_is_p, {}, sig1, std::unexpected(malformed("Ed25519 key"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verify_message_signature(key::Ed25519{c.key}, scheme::Ed25519{}, c.message,
                                           c.signature),
                  c.expected);
    }
    // The key fits but the scheme does not, which is false although the signature is genuine.
    EXPECT_EQ(verify_message_signature(key::Ed25519{key1}, scheme::Ecdsa{Sha256}, {}, sig1), false);

    // A key OpenSSL makes, over a longer message.
    const Key pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    const ByteBuffer signature = openssl_sign(pkey.get(), nullptr, kMessage);
    const PublicKey key = public_key_of(pkey.get());
    EXPECT_EQ(verify_message_signature(key, scheme::Ed25519{}, kMessage, signature), true);
    // Byte 5 lies in R, the half that the flipped case above leaves alone.
    EXPECT_EQ(verify_message_signature(key, scheme::Ed25519{}, kMessage, flipped(signature, 5)),
              false);
}

TEST(SignatureValue, SignatureOfACertificate) {
    testing::ScratchDir dir;
    const std::string cert = dir.file("c.der");
    // Needs the openssl command line tool. The certificate is self-signed, so it can serve as its
    // own issuer below.
    ASSERT_EQ(testing::run_command("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 "
                                   "-nodes -subj /CN=x -days 2 -outform DER -keyout " +
                                   dir.file("k.pem") + " -out " + cert + " 2>/dev/null")
                  .status,
              0);
    auto parsed = parse_certificate(testing::read_file_bytes(cert));
    ASSERT_TRUE(parsed.has_value());
    const Certificate& c = *parsed;
    EXPECT_TRUE(verify_tbs_signature(c.tbs_der, c.signature_algorithm, c.signature_value, c));
    // One bit changed in the signed bytes gives another digest, so the signature no longer fits.
    EXPECT_FALSE(
        verify_tbs_signature(flipped(c.tbs_der, 20), c.signature_algorithm, c.signature_value, c));
    ByteBuffer extra = c.signature_algorithm;
    // The algorithm itself is still the right one; the extra byte behind it is enough for a
    // refusal.
    extra.push_back(0x00);
    EXPECT_FALSE(verify_tbs_signature(c.tbs_der, extra, c.signature_value, c));
    // This identifier is Ed25519, which has no separate hash, so the check ends before a digest is
    // computed.
    EXPECT_FALSE(verify_tbs_signature(c.tbs_der, der_algorithm_identifier("1.3.101.112"),
                                      c.signature_value, c));
    // This one is SHA-256 with RSA: the hash is the right one, but the scheme does not go with the
    // elliptic curve key.
    EXPECT_FALSE(verify_tbs_signature(c.tbs_der, der_algorithm_identifier("1.2.840.113549.1.1.11"),
                                      c.signature_value, c));
}

}  // namespace
}  // namespace ts::sign
