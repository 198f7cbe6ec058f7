/*
 * Checks the PKCS#12 primitives against outside references: OpenSSL's own key derivation, a
 * published HMAC vector and keys encrypted by the openssl command, which must be present where the
 * tests run. The budget and padding tests use hand-worked costs and hand-made blocks instead.
 */
#include "sign/pkcs12_crypto.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::hex;

TEST(BmpPassword, Utf16BigEndianWithTerminator) {
    EXPECT_EQ(bmp_password("ab"), hex("00 61 00 62 00 00"));
    EXPECT_EQ(bmp_password(""), hex("00 00"));
    EXPECT_EQ(bmp_password("\xc3\xa9"), hex("00 e9 00 00"));
    // One code point beyond the 16-bit range, four bytes in UTF-8, becomes the two surrogate units
    // D83D and DE00.
    EXPECT_EQ(bmp_password("\xf0\x9f\x98\x80"), hex("d8 3d de 00 00 00"));
}

TEST(Pkcs12Kdf, MatchesOpenssl) {
    struct Case {
        DigestAlgorithm digest;
        const char* md;
        std::uint8_t id;
        int iterations;
        std::size_t length;
        std::string password;
        ByteBuffer salt;
    };
    // The rows reach the KDF's edges: 24 bytes from a 20-byte digest force the input update, an
    // empty password still brings its terminator, and a 70-byte salt overruns the 64-byte block
    // and is stretched to 128. For SHA-512, 130 characters encode to 262 bytes, stretched to 384,
    // and 150 bytes of output take three digests. The last row leaves the salt empty.
    const Case cases[] = {
        {DigestAlgorithm::Sha1, "SHA1", 1, 2048, 24, "secret", hex("0102030405060708")},
        {DigestAlgorithm::Sha1, "SHA1", 2, 1, 8, "", hex("ff")},
        {DigestAlgorithm::Sha256, "SHA256", 3, 1000, 32, "p\xc3\xa4ss", ByteBuffer(70, 0x5a)},
        {DigestAlgorithm::Sha512, "SHA512", 1, 3, 150, std::string(130, 'x'), ByteBuffer(20, 7)},
        {DigestAlgorithm::Sha384, "SHA384", 3, 2, 48, "k", ByteBuffer{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.md);
        const ByteBuffer bmp = bmp_password(c.password);
        ByteBuffer expected(c.length);
        // OpenSSL's function wants the UTF-16 password with its terminator, as pkcs12_kdf does, so
        // both get the same bytes; the casts just drop const to fit its parameter types.
        ASSERT_EQ(PKCS12_key_gen_uni(const_cast<unsigned char*>(bmp.data()),
                                     static_cast<int>(bmp.size()),
                                     const_cast<unsigned char*>(c.salt.data()),
                                     static_cast<int>(c.salt.size()), c.id, c.iterations,
                                     static_cast<int>(c.length), expected.data(),
                                     EVP_get_digestbyname(c.md)),
                  1);
        EXPECT_EQ(pkcs12_kdf(c.digest, bmp, c.salt, c.id, static_cast<std::uint32_t>(c.iterations),
                             c.length),
                  expected);
    }
    // 0 iterations act as 1.
    EXPECT_EQ(pkcs12_kdf(DigestAlgorithm::Sha1, hex("00 00"), hex("01"), 1, 0, 20),
              pkcs12_kdf(DigestAlgorithm::Sha1, hex("00 00"), hex("01"), 1, 1, 20));
}

TEST(ComputeHmac, Rfc4231) {
    EXPECT_EQ(compute_hmac(DigestAlgorithm::Sha256, bytes_of("Jefe"),
                           bytes_of("what do ya want for nothing?")),
              hex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
}

TEST(ChargeKdfBudget, CostsAndLimits) {
    const std::string limit_text =
        "PKCS #12 files that need more than 10000000 rounds of key derivation ({} asked for)";
    struct Case {
        std::uint64_t budget;
        DigestAlgorithm digest;
        std::uint64_t iterations;
        std::size_t length;
        std::optional<std::uint64_t> left;  // nothing: refused
    };
    // Costs by hand: 2048 iterations for 24 bytes of SHA-1 take two blocks, so 4096, while 16
    // bytes fit in one. 0 iterations still cost 1. 2^32 no longer fits the 32-bit result. With 100
    // left, 100 is accepted down to 0 and 101 refused. The last count fits 32 bits but is far
    // beyond the budget, at 50 blocks for 1000 bytes.
    const Case cases[] = {
        {kKdfBudget, DigestAlgorithm::Sha256, 600000, 32, kKdfBudget - 600000},
        {kKdfBudget, DigestAlgorithm::Sha1, 2048, 24, kKdfBudget - 4096},
        {kKdfBudget, DigestAlgorithm::Sha1, 2048, 16, kKdfBudget - 2048},
        {kKdfBudget, DigestAlgorithm::Sha1, 0, 8, kKdfBudget - 1},
        {kKdfBudget, DigestAlgorithm::Sha1, 4294967296ull, 8, std::nullopt},
        {100, DigestAlgorithm::Sha1, 101, 8, std::nullopt},
        {100, DigestAlgorithm::Sha1, 100, 8, 0},
        {kKdfBudget, DigestAlgorithm::Sha1, 4294967295ull, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        std::uint64_t budget = c.budget;
        auto charged = charge_kdf_budget(budget, c.digest, c.iterations, c.length);
        if (c.left) {
            ASSERT_TRUE(charged.has_value());
            // The count comes back unchanged, so the 0 row returns 0 and not the 1 it was charged.
            EXPECT_EQ(*charged, c.iterations);
            EXPECT_EQ(budget, *c.left);
        } else {
            ASSERT_FALSE(charged.has_value());
            EXPECT_EQ(charged.error(),
                      SignError::unsupported(
                          "PKCS #12 files that need more than 10000000 rounds of key derivation (" +
                          std::to_string(c.iterations) + " asked for)"));
            EXPECT_EQ(budget, c.budget);
        }
    }
}

TEST(CbcDecrypt, LengthAndPaddingFaultsAreWrongPassword) {
    const ByteBuffer key(32, 0x11);
    const ByteBuffer iv(16, 0x22);
    // Encrypt one block of chosen last bytes without padding, so the
    // decryption sees exactly that final byte.
    auto encrypt_raw = [&](ByteBuffer plain) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        ByteBuffer out(plain.size() + 16);
        int n = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size()));
        EVP_CIPHER_CTX_free(ctx);
        out.resize(static_cast<std::size_t>(n));
        return out;
    };
    // Thirteen data bytes and a valid pad of three, so 13 bytes must remain.
    ByteBuffer good(16, 0x41);
    std::fill(good.end() - 3, good.end(), 0x03);
    EXPECT_EQ(cbc_decrypt(Pkcs12Cipher::Aes256Cbc, 0, key, iv, encrypt_raw(good)),
              ByteBuffer(13, 0x41));

    ByteBuffer zero_pad(16, 0x41);
    zero_pad.back() = 0;
    ByteBuffer big_pad(16, 0x41);
    // One more than the AES block size, so it cannot be a pad length.
    big_pad.back() = 17;
    ByteBuffer uneven(16, 0x41);
    uneven.back() = 2;  // the byte before is not 2
    const ByteBuffer ciphertext = encrypt_raw(good);
    struct Case {
        ByteBuffer key, iv, ciphertext;
    };
    // The first three rows break the padding, the rest the lengths: a ciphertext one byte short of
    // a block, an IV of half a block, a 128-bit key for AES-256 and no ciphertext at all. The
    // length faults are refused before OpenSSL sees the data, yet must give the same error as the
    // padding faults.
    const Case faults[] = {
        {key, iv, encrypt_raw(zero_pad)},
        {key, iv, encrypt_raw(big_pad)},
        {key, iv, encrypt_raw(uneven)},
        {key, iv, ByteBuffer(ciphertext.begin(), ciphertext.end() - 1)},
        {key, ByteBuffer(8, 0x22), ciphertext},
        {ByteBuffer(16, 0x11), iv, ciphertext},
        {key, iv, ByteBuffer{}},
    };
    for (const Case& c : faults) {
        auto plain = cbc_decrypt(Pkcs12Cipher::Aes256Cbc, 0, c.key, c.iv, c.ciphertext);
        ASSERT_FALSE(plain.has_value());
        EXPECT_EQ(plain.error(), SignError::wrong_password());
    }
}

// EncryptedPrivateKeyInfo from openssl pkcs8 carries exactly what a PKCS#12
// shrouded key bag does: the scheme's AlgorithmIdentifier and the ciphertext.
TEST(DecryptPkcs12Content, SchemesWrittenByOpenssl) {
    testing::ScratchDir dir;
    const std::string plain_file = dir.file("plain.der");
    // An unencrypted PKCS#8 key is the plaintext that each decryption must give back byte for
    // byte.
    testing::run_command("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 2>/dev/null"
                         " | openssl pkcs8 -topk8 -nocrypt -outform DER -out " + plain_file);
    const ByteBuffer plain = testing::read_file_bytes(plain_file);
    ASSERT_FALSE(plain.empty());
    struct Case {
        std::string options;
        std::uint64_t cost;
    };
    // cost is what the budget must lose. PBES2 stores its IV and pays for the key alone; the -v1
    // schemes derive both and pay for both. A 24-byte key takes two SHA-1 blocks, 2048 * 2, plus
    // 2048 for the IV, while RC2 keys of 16 and 5 bytes take one block each, so 10 + 10.
    const Case cases[] = {
        {"-v2 aes-256-cbc -v2prf hmacWithSHA256 -iter 2000", 2000},
        {"-v2 aes-128-cbc -v2prf hmacWithSHA512 -iter 100", 100},
        {"-v2 des3 -iter 50", 50},  // openssl's default PRF HMAC-SHA-256: one block for 24 bytes
        {"-v1 PBE-SHA1-3DES -iter 2048", 2048 * 2 + 2048},
        {"-v1 PBE-SHA1-2DES -iter 2048", 2048 + 2048},
        {"-v1 PBE-SHA1-RC2-128 -iter 10 -provider legacy -provider default", 20},
        {"-v1 PBE-SHA1-RC2-40 -iter 10 -provider legacy -provider default", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string out = dir.file("enc.der");
        auto made = testing::run_command("openssl pkcs8 -topk8 -inform DER -in " + plain_file +
                                         " -outform DER -out " + out + " -passout pass:s3cret " +
                                         c.options + " 2>&1");
        ASSERT_EQ(made.status, 0) << made.output;
        const ByteBuffer encrypted = testing::read_file_bytes(out);
        auto top = read_der(encrypted, false);
        ASSERT_TRUE(top.has_value());
        auto parts = der_children(*top);
        ASSERT_TRUE(parts.has_value());
        ASSERT_EQ(parts->size(), 2u);

        // A full budget for each case, so the difference below is this decryption's spending
        // alone.
        std::uint64_t budget = kKdfBudget;
        auto decrypted =
            decrypt_pkcs12_content((*parts)[0], "s3cret", (*parts)[1].content, budget);
        ASSERT_TRUE(decrypted.has_value()) << decrypted.error().message();
        EXPECT_EQ(*decrypted, plain);
        EXPECT_EQ(kKdfBudget - budget, c.cost);

        // A wrong password fails, or (padding matching by chance) gives other bytes.
        std::uint64_t other_budget = kKdfBudget;
        auto wrong = decrypt_pkcs12_content((*parts)[0], "wrong", (*parts)[1].content, other_budget);
        if (wrong) {
            EXPECT_NE(*wrong, plain);
        } else {
            EXPECT_EQ(wrong.error(), SignError::wrong_password());
        }
    }
}

TEST(DecryptPkcs12Content, RefusedSchemes) {
    const ByteBuffer rc4 = hex("30 1c 06 0a 2a 86 48 86 f7 0d 01 0c 01 01 30 0e 04 08 01 02 03 04 05 06 07 08 02 02 08 00");
    auto element = read_der(rc4, false);
    ASSERT_TRUE(element.has_value());
    std::uint64_t budget = kKdfBudget;
    // The OID ending in 12.1.1 has no row in kLegacySchemes, so the call ends before password or
    // ciphertext is used.
    auto result = decrypt_pkcs12_content(*element, "", hex("00"), budget);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message(), "not supported: PKCS #12 encryption 1.2.840.113549.1.12.1.1");

    const ByteBuffer bare = hex("30 0c 06 0a 2a 86 48 86 f7 0d 01 0c 01 03");
    // This scheme is supported, but the OID is its only element; the missing parameters are
    // reported before a scheme is chosen.
    auto no_parameters = decrypt_pkcs12_content(*read_der(bare, false), "", hex("00"), budget);
    ASSERT_FALSE(no_parameters.has_value());
    EXPECT_EQ(no_parameters.error(), pkcs12_error("algorithm parameters"));
}

}  // namespace
}  // namespace ts::sign
