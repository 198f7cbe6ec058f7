/*
 * Checks the steps that lead from a security handler to encrypted object data: choosing the method
 * for a kind of data, deriving the object's key and running the cipher over one piece. The method
 * choice is tested on handlers filled in by hand, with no password involved. Key derivation is
 * compared with qpdf as an independent implementation. The cipher is checked by round trips, by
 * output sizes and by input that is cut or opened with another key.
 */
#include "crypt/object_crypt.hpp"

#include <gtest/gtest.h>

// qpdf reads this macro while its headers are being parsed, so it has to stand before the include.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

namespace ts::crypt {
namespace {

SecurityHandler handler_with(std::int64_t v, std::vector<CryptFilterEntry> filters,
                             std::string stmf, std::string strf, std::string eff) {
    // Members not set here, the file key among them, keep their defaults, so the result serves for
    // choosing a method and nothing more.
    SecurityHandler h;
    h.params.v = v;
    h.params.crypt_filters = std::move(filters);
    h.params.stream_filter = std::move(stmf);
    h.params.string_filter = std::move(strf);
    h.params.embedded_file_filter = std::move(eff);
    return h;
}

TEST(CryptMethodFor, PicksTheFilterOfEachTarget) {
    const std::vector<CryptFilterEntry> filters = {
        {"StdCF", CryptMethod::AESV2}, {"Plain", CryptMethod::None}, {"StdCF", CryptMethod::V2}};
    // /StmF, /StrF and /EFF each name a different filter, so streams answered from one of the
    // other two would show up as None.
    const SecurityHandler v4 = handler_with(4, filters, "StdCF", "Identity", "Plain");
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::streams()),
              CryptMethod::AESV2);  // first entry wins
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::strings()), CryptMethod::None);
    // None is the method of the Plain entry itself; had /EFF been passed over for /StmF, the
    // answer would be AESV2.
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::embedded_files()), CryptMethod::None);
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::named("StdCF")), CryptMethod::AESV2);
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::named("Identity")), CryptMethod::None);
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::named("Missing")), CryptMethod::None);
    EXPECT_EQ(crypt_method_for(v4, CryptTarget::named("")), CryptMethod::None);

    const SecurityHandler no_eff = handler_with(5, filters, "StdCF", "StdCF", "");
    EXPECT_EQ(crypt_method_for(no_eff, CryptTarget::embedded_files()), CryptMethod::AESV2);

    // A filter name with no entries behind it means no encryption, even though V 4 is set.
    const SecurityHandler no_filters = handler_with(4, {}, "StdCF", "StdCF", "");
    EXPECT_EQ(crypt_method_for(no_filters, CryptTarget::streams()), CryptMethod::None);

    // Below V 4 everything is RC4, whatever the filter names say.
    const SecurityHandler v2 = handler_with(2, {}, "Identity", "", "Plain");
    // Were the filters consulted, all four would give None: two targets name Identity, the string
    // filter is empty and Plain has no entry.
    for (const CryptTarget& t : {CryptTarget::streams(), CryptTarget::strings(),
                                 CryptTarget::embedded_files(), CryptTarget::named("Identity")}) {
        EXPECT_EQ(crypt_method_for(v2, t), CryptMethod::V2);
    }
}

TEST(ObjectKey, MatchesQpdfAndUsesThreeBytesOfTheNumber) {
    const std::string key16 = "0123456789abcdef";
    const std::string key5 = "abcde";
    struct Case {
        std::uint32_t number;
        std::uint16_t generation;
    };
    // The last case fills all three number bytes and both generation bytes, so a byte left out or
    // put in the wrong order changes the key.
    for (const Case& c : {Case{1, 0}, Case{12, 3}, Case{0xABCDEF, 0xFFFF}}) {
        // The two key lengths lie on either side of the cap: 5 + 5 gives a 10-byte object key,
        // while 16 + 5 is cut to 16.
        for (const std::string& key : {key16, key5}) {
            const int n = static_cast<int>(c.number);
            EXPECT_EQ(object_key(key, CryptMethod::V2, c.number, c.generation),
                      QPDF::compute_data_key(key, n, c.generation, false, 2, 3));
        }
        // AES keys are 16 bytes in practice; for shorter ones qpdf counts
        // "sAlT" into the key length, the standard does not.
        EXPECT_EQ(
            object_key(key16, CryptMethod::AESV2, c.number, c.generation),
            QPDF::compute_data_key(key16, static_cast<int>(c.number), c.generation, true, 4, 4));
    }
    EXPECT_EQ(object_key(key5, CryptMethod::AESV2, 1, 0).size(), 10u);
    EXPECT_EQ(object_key(key5, CryptMethod::V2, 1, 0).size(), 10u);
    EXPECT_EQ(object_key(key16, CryptMethod::V2, 1, 0).size(), 16u);
    for (CryptMethod m : {CryptMethod::V2, CryptMethod::AESV2}) {
        // 16777217 is 0x1000001, whose low three bytes are the same as those of 1, so both numbers
        // lead to one key.
        EXPECT_EQ(object_key(key16, m, 1, 7), object_key(key16, m, 16777217, 7));
        EXPECT_NE(object_key(key16, m, 1, 7), object_key(key16, m, 1, 8));
    }
    // With AESV3 the 32 bytes come back whole: neither the 16-byte cap nor the object's number
    // applies.
    const std::string key32(32, 'k');
    EXPECT_EQ(object_key(key32, CryptMethod::AESV3, 5, 0), key32);
}

TEST(CryptObjectData, RoundTripsEveryMethodAndSize) {
    const std::string key16 = "0123456789abcdef";
    const std::string key32 = "0123456789abcdef0123456789abcdef";
    for (CryptMethod m :
         {CryptMethod::None, CryptMethod::V2, CryptMethod::AESV2, CryptMethod::AESV3}) {
        const std::string& key = m == CryptMethod::AESV3 ? key32 : key16;
        // The sizes sit around the 16-byte AES block: nothing, one byte, one short, exact, one
        // over, and a long run.
        for (std::size_t size : {0, 1, 15, 16, 17, 1000}) {
            std::string plain(size, '\0');
            // The factor 7 is odd, so the 1000-byte input runs through all 256 byte values, NUL
            // included.
            for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(i * 7);
            const std::string cipher = crypt_object_data(key, m, 9, 0, plain, true);
            EXPECT_EQ(crypt_object_data(key, m, 9, 0, cipher, false), plain);
            if (m == CryptMethod::None) {
                EXPECT_EQ(cipher, plain);
            } else if (m == CryptMethod::AESV2 || m == CryptMethod::AESV3) {
                // 15 bytes give 16 + 16 = 32, but 16 bytes give 16 + 32 = 48, because a full block
                // is still followed by a whole block of padding.
                EXPECT_EQ(cipher.size(), 16 + (size / 16 + 1) * 16);  // IV + PKCS#7
            } else if (size > 0) {
                EXPECT_NE(cipher, plain);
            }
        }
    }
}

TEST(CryptObjectData, AesIvComesFromTheDataAndTheObject) {
    const std::string key = "0123456789abcdef";
    const std::string a = crypt_object_data(key, CryptMethod::AESV2, 1, 0, "text", true);
    EXPECT_EQ(crypt_object_data(key, CryptMethod::AESV2, 1, 0, "text", true), a);
    // Same object key, different IV: the whole number enters the IV.
    const std::string b = crypt_object_data(key, CryptMethod::AESV2, 16777217, 0, "text", true);
    EXPECT_NE(a.substr(0, 16), b.substr(0, 16));
    // The IV is read from the front of the data and not derived again, so `b` opens under number 1
    // as well: both numbers share the object key.
    EXPECT_EQ(crypt_object_data(key, CryptMethod::AESV2, 1, 0, b, false), "text");
    EXPECT_NE(crypt_object_data(key, CryptMethod::AESV2, 1, 0, "texT", true).substr(0, 16),
              a.substr(0, 16));
}

TEST(CryptObjectData, DamagedAesDataNeverFails) {
    const std::string key = "0123456789abcdef";
    const std::string plain(40, 'p');
    const std::string cipher = crypt_object_data(key, CryptMethod::AESV2, 3, 0, plain, true);
    // 40 bytes are padded to 48, and the IV in front makes 64.
    ASSERT_EQ(cipher.size(), 64u);
    EXPECT_EQ(crypt_object_data(key, CryptMethod::AESV2, 3, 0, cipher.substr(0, 12), false), "");
    // 37 bytes are the IV, one whole block and 5 stray bytes; the strays are dropped and 16 bytes
    // of plaintext remain.
    EXPECT_EQ(crypt_object_data(key, CryptMethod::AESV2, 3, 0, cipher.substr(0, 37), false),
              plain.substr(0, 16));
    // Cut before the padding block: the last block's bytes are kept as they are.
    EXPECT_EQ(crypt_object_data(key, CryptMethod::AESV2, 3, 0, cipher.substr(0, 48), false),
              plain.substr(0, 32));
    // Wrong key: whatever the blocks give, but no failure.
    EXPECT_LE(crypt_object_data("wrong key 123456", CryptMethod::AESV2, 3, 0, cipher, false).size(),
              48u);
}

}  // namespace
}  // namespace ts::crypt
