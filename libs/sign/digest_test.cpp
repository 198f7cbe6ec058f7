/*
 * Checks the digest functions against an independent table, against known values and against the
 * openssl command run on the same bytes. The kKnown table drives the first and last tests, so each
 * row carries both the expected properties and the command's option. The last test needs openssl
 * to be runnable and writes its input to a scratch directory.
 */
#include "sign/digest.hpp"

#include <gtest/gtest.h>

#include <random>

#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using testing::hex_of;

// The length is the digest's size in bytes, and openssl_option is the switch that selects it in
// "openssl dgst".
struct Known {
    DigestAlgorithm algorithm;
    const char* name;
    const char* oid;
    std::size_t length;
    const char* openssl_option;
};

// The order counts: the first test takes a row's index as the expected enum code.
constexpr Known kKnown[] = {
    {DigestAlgorithm::Sha1, "SHA-1", "1.3.14.3.2.26", 20, "-sha1"},
    {DigestAlgorithm::Sha224, "SHA-224", "2.16.840.1.101.3.4.2.4", 28, "-sha224"},
    {DigestAlgorithm::Sha256, "SHA-256", "2.16.840.1.101.3.4.2.1", 32, "-sha256"},
    {DigestAlgorithm::Sha384, "SHA-384", "2.16.840.1.101.3.4.2.2", 48, "-sha384"},
    {DigestAlgorithm::Sha512, "SHA-512", "2.16.840.1.101.3.4.2.3", 64, "-sha512"},
    {DigestAlgorithm::Sha512_224, "SHA-512/224", "2.16.840.1.101.3.4.2.5", 28, "-sha512-224"},
    {DigestAlgorithm::Sha512_256, "SHA-512/256", "2.16.840.1.101.3.4.2.6", 32, "-sha512-256"},
    {DigestAlgorithm::Sha3_224, "SHA3-224", "2.16.840.1.101.3.4.2.7", 28, "-sha3-224"},
    {DigestAlgorithm::Sha3_256, "SHA3-256", "2.16.840.1.101.3.4.2.8", 32, "-sha3-256"},
    {DigestAlgorithm::Sha3_384, "SHA3-384", "2.16.840.1.101.3.4.2.9", 48, "-sha3-384"},
    {DigestAlgorithm::Sha3_512, "SHA3-512", "2.16.840.1.101.3.4.2.10", 64, "-sha3-512"},
    {DigestAlgorithm::Ripemd160, "RIPEMD-160", "1.3.36.3.2.1", 20, "-ripemd160"},
};

TEST(Digest, CodesNamesAndOids) {
    for (std::size_t code = 0; code < std::size(kKnown); ++code) {
        const Known& k = kKnown[code];
        SCOPED_TRACE(k.name);
        // Pins the numeric codes, so reordering the enum fails here.
        EXPECT_EQ(static_cast<std::size_t>(k.algorithm), code);
        EXPECT_EQ(digest_algorithm_name(k.algorithm), k.name);
        EXPECT_EQ(digest_algorithm_from_oid(k.oid), k.algorithm);
        // No ranges are needed to learn the size, since the digest of an empty message is as long
        // as any other.
        EXPECT_EQ(compute_digest(k.algorithm, {}).size(), k.length);
    }
    EXPECT_EQ(static_cast<int>(DigestAlgorithm::None), 12);
    // Near misses are included, such as SHA-256's OID with one arc more and with one arc fewer. A
    // comparison by prefix would let some of these through.
    for (const char* other : {"1.2.840.113549.1.1.11", "2.16.840.1.101.3.4.2.1.0",
                              "2.16.840.1.101.3.4.2", "", "1.2.840.113549.2.5"}) {
        EXPECT_EQ(digest_algorithm_from_oid(other), DigestAlgorithm::None) << other;
    }
}

TEST(Digest, RangesAreHashedAsOneMessage) {
    const ByteBuffer a = testing::bytes_of("a");
    const ByteBuffer bc = testing::bytes_of("bc");
    const ByteBuffer abc = testing::bytes_of("abc");
    EXPECT_EQ(compute_digest(DigestAlgorithm::Sha256, {a, bc}),
              compute_digest(DigestAlgorithm::Sha256, {abc}));
    // Zero updates must give the well-known SHA-256 value of the empty message.
    EXPECT_EQ(
        hex_of(compute_digest(DigestAlgorithm::Sha256, {})),
        "e3 b0 c4 42 98 fc 1c 14 9a fb f4 c8 99 6f b9 24 27 ae 41 e4 64 9b 93 4c a4 95 99 1b 78 "
        "52 b8 55");
}

// Every algorithm over uneven ranges (empty ones included) equals the
// openssl command's digest of the joined file.
TEST(Digest, EqualsOpensslOverSplitRanges) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    ByteBuffer joined(300000);
    for (auto& b : joined) b = static_cast<std::uint8_t>(random());
    const ByteView all(joined);
    // The ranges cover the buffer without gap or overlap: 1 + 0 + 127 + 150000 + 149872 = 300000.
    // The first three end at byte 128, and the empty one checks that an update with no bytes
    // changes nothing.
    const std::vector<ByteView> ranges = {all.subspan(0, 1), all.subspan(1, 0), all.subspan(1, 127),
                                          all.subspan(128, 150000), all.subspan(150128)};
    testing::ScratchDir dir;
    const std::string path = dir.file("joined.bin");
    testing::write_file_bytes(path, joined);
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.name);
        const auto result =
            testing::run_command(std::string("openssl dgst -r ") + k.openssl_option + " " + path);
        ASSERT_EQ(result.status, 0);
        // With -r the command prints the digest first, then a space and the file name, so the text
        // before the first space is the digest.
        const std::string expected = result.output.substr(0, result.output.find(' '));
        std::string ours = hex_of(compute_digest(k.algorithm, ranges));
        // hex_of puts spaces between the bytes, and the command does not.
        std::erase(ours, ' ');
        EXPECT_EQ(ours, expected);
    }
}

}  // namespace
}  // namespace ts::sign
