/*
 * Checks RC4, AES-CBC and the digests against known vectors, and the AES key and padding rules
 * against edge cases. Binary values are written as hexadecimal text and converted by the test
 * helpers. The AES tests share one IV, one plaintext block and a key of each size.
 */
#include <gtest/gtest.h>

#include "crypt/aes_cbc.hpp"
#include "crypt/digest.hpp"
#include "crypt/hex_for_tests.hpp"
#include "crypt/rc4.hpp"

namespace ts::crypt {
namespace {

using testing::from_hex;
using testing::to_hex;

TEST(Rc4, MatchesPublishedVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher_hex;
    };
    for (const Case& c :
         {Case{"Key", "Plaintext", "bbf316e8d940af0ad3"}, Case{"Wiki", "pedia", "1021bf0420"},
          Case{"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"}}) {
        EXPECT_EQ(to_hex(rc4(c.key, c.plain)), c.cipher_hex) << c.key;
        // RC4 is its own inverse, so the same call also turns the ciphertext back into the
        // plaintext.
        EXPECT_EQ(rc4(c.key, from_hex(c.cipher_hex)), c.plain) << c.key;
    }
}

TEST(Rc4, EmptyKeyReturnsDataUnchanged) {
    // The explicit length of 10 keeps the embedded zero byte; without it the string would end
    // after "plain".
    const std::string data("plain\0text", 10);
    EXPECT_EQ(rc4("", data), data);
}

// NIST SP 800-38A, CBC examples F.2.1 and F.2.5 (first block).
const std::string kIv = from_hex("000102030405060708090a0b0c0d0e0f");
const std::string kPlainBlock = from_hex("6bc1bee22e409f96e93d7e117393172a");
// The key length picks the cipher: 16 bytes here for AES-128, 32 in the next constant for AES-256.
const std::string kKey128 = from_hex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kKey256 =
    from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");

TEST(AesCbc, MatchesPublishedVectorsAndKeyRule) {
    EXPECT_EQ(to_hex(aes_cbc_encrypt_data(kKey128, kIv, kPlainBlock, false)),
              "7649abac8119b246cee98e9b12e9197d");
    EXPECT_EQ(to_hex(aes_cbc_encrypt_data(kKey256, kIv, kPlainBlock, false)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    // 32 bytes or more: AES-256 with the first 32; 17..31 bytes: AES-128
    // with the first 16; shorter: filled up with zero bytes.
    EXPECT_EQ(aes_cbc_encrypt_data(kKey256 + "extra", kIv, kPlainBlock, false),
              aes_cbc_encrypt_data(kKey256, kIv, kPlainBlock, false));
    // 16 + 10 = 26 bytes, still below 32, so the cipher stays AES-128 and the ten extra bytes have
    // no effect.
    EXPECT_EQ(aes_cbc_encrypt_data(kKey128 + "0123456789", kIv, kPlainBlock, false),
              aes_cbc_encrypt_data(kKey128, kIv, kPlainBlock, false));
    const std::string short_key = kKey128.substr(0, 10);
    EXPECT_EQ(aes_cbc_encrypt_data(short_key, kIv, kPlainBlock, false),
              aes_cbc_encrypt_data(short_key + std::string(6, '\0'), kIv, kPlainBlock, false));
}

TEST(AesCbc, PaddingSizesAndRoundTrip) {
    struct Case {
        std::size_t plain;
        bool pad;
        std::size_t cipher;
    };
    // Lengths around the block boundary: 16 padded bytes gain a whole block and become 32, 33
    // become 48, and empty input gives one block with padding but none without.
    for (const Case& c :
         {Case{0, true, 16}, Case{15, true, 16}, Case{16, true, 32}, Case{33, true, 48},
          Case{0, false, 0}, Case{15, false, 16}, Case{16, false, 16}}) {
        const std::string plain(c.plain, 'x');
        const std::string cipher = aes_cbc_encrypt_data(kKey128, kIv, plain, c.pad);
        EXPECT_EQ(cipher.size(), c.cipher) << c.plain << " pad " << c.pad;
        const std::string back = aes_cbc_decrypt_data(kKey128, kIv, cipher, c.pad);
        // Without padding, the zero fill comes back.
        EXPECT_EQ(back, c.pad ? plain : plain + std::string(c.cipher - c.plain, '\0'));
    }
}

TEST(AesCbc, DecryptIgnoresPartialBlockAndKeepsBadPadding) {
    // The last byte announces two padding bytes, but the one before it is 'a', so nothing may be
    // removed.
    const std::string two_blocks = std::string(31, 'a') + '\x02';  // ends in 02, not 02 02
    const std::string cipher = aes_cbc_encrypt_data(kKey128, kIv, two_blocks, false);
    EXPECT_EQ(aes_cbc_decrypt_data(kKey128, kIv, cipher, true), two_blocks);
    // 4 of the 20 bytes are dropped as a partial block. The block that remains decrypts to 16
    // times 'a' (97), too large for a padding length, so it comes back whole.
    EXPECT_EQ(aes_cbc_decrypt_data(kKey128, kIv, cipher.substr(0, 20), true),
              two_blocks.substr(0, 16));
    // Fewer than 16 bytes hold no whole block, so the unpadding step must cope with empty output.
    EXPECT_EQ(aes_cbc_decrypt_data(kKey128, kIv, cipher.substr(0, 15), true), "");

    // All 16 bytes are equal, so the check of matching bytes alone would not reject them; the
    // range test on the length has to.
    for (char last : {'\0', '\x11'}) {  // 0 and 17 are never padding
        const std::string block = std::string(15, last) + last;
        EXPECT_EQ(aes_cbc_decrypt_data(kKey128, kIv,
                                       aes_cbc_encrypt_data(kKey128, kIv, block, false), true),
                  block);
    }
    // 16 is the largest valid padding length and takes the whole block away.
    const std::string full_pad(16, '\x10');
    EXPECT_EQ(aes_cbc_decrypt_data(kKey128, kIv,
                                   aes_cbc_encrypt_data(kKey128, kIv, full_pad, false), true),
              "");
}

TEST(Digest, MatchesPublishedVectorsOverJoinedParts) {
    EXPECT_EQ(to_hex(md5({"abc"})), "900150983cd24fb0d6963f7d28e17f72");
    // Splitting "abc" must not change the digest, and an empty part adds nothing.
    EXPECT_EQ(to_hex(sha256({"a", "", "bc"})),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(to_hex(sha384({"ab", "c"})),
              "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
              "8086072ba1e7cc2358baeca134c825a7");
    // Compares the first 16 of the 64 bytes, which are 32 hexadecimal digits.
    EXPECT_EQ(to_hex(sha512({"abc"})).substr(0, 32), "ddaf35a193617abacc417349ae204131");
}

}  // namespace
}  // namespace ts::crypt
