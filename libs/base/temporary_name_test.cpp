/*
 * Checks the hash against an independent implementation, name parts against a table, and names and
 * keys by their form and their differences. The hash needs its own case because a wrong round
 * count or byte order would still give names of the right pattern. The key case overwrites this
 * thread's pair, then starts new threads to show that theirs are separate.
 */
#include "base/temporary_name.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>

namespace ts::base {
namespace {

// SipHash with 1 compression and 3 finalization rounds, written out from the
// paper, to check the library is asked for the right variant and byte order.
std::uint64_t reference_siphash13(std::uint64_t k0, std::uint64_t k1, std::uint64_t m) {
    // b must stay between 1 and 63, since shifting by 64 is undefined; the calls below use 13 to
    // 32.
    auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
    std::uint64_t v0 = k0 ^ 0x736f6d6570736575ULL, v1 = k1 ^ 0x646f72616e646f6dULL;
    std::uint64_t v2 = k0 ^ 0x6c7967656e657261ULL, v3 = k1 ^ 0x7465646279746573ULL;
    auto round = [&] {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    };
    // The second block is the padding: the message length, 8, in the top byte and zeros below,
    // because an 8-byte message fills the first block exactly. Each block gets one compression
    // round.
    for (const std::uint64_t block : {m, std::uint64_t{8} << 56}) {
        v3 ^= block;
        round();
        v0 ^= block;
    }
    // Separates the message blocks from the three finalization rounds.
    v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

TEST(TemporaryName, SipHashIsTheOneThreeVariantOverLittleEndianBytes) {
    // Written little-endian, the second key is the bytes 00 to 0f in order, so swapped bytes or
    // swapped words would change the hash.
    const TemporaryNameKey keys[] = {{0, 0}, {0x0706050403020100, 0x0f0e0d0c0b0a0908}, {~0ULL, 1}};
    for (const TemporaryNameKey key : keys) {
        for (const std::uint64_t value : {0ULL, 1ULL, 15ULL, 0x0123456789abcdefULL}) {
            const auto hash = siphash13(key, value);
            ASSERT_TRUE(hash.has_value());
            EXPECT_EQ(*hash, reference_siphash13(key.first, key.second, value))
                << key.first << " " << value;
        }
    }
}

TEST(TemporaryName, NamePartIsTheValidFileNameCutToWholeCharacters) {
    // 43 characters of 3 bytes make 129, one over the limit, so the whole last character must go
    // and 126 bytes stay.
    std::string three_byte;
    for (int i = 0; i < 43; ++i) three_byte += "\xE2\x82\xAC";  // €
    const struct {
        std::string target;
        std::string part;
    } cases[] = {
        {"/tmp/report.pdf", "report.pdf"},
        {"report.pdf", "report.pdf"},
        {"/tmp/" + std::string(200, 'a'), std::string(128, 'a')},
        {"/tmp/" + three_byte, three_byte.substr(0, 126)},
        {"/tmp/caf\xE9.pdf", "save"},  // Latin-1, not UTF-8
        {"/tmp/folder/", "save"},
    };
    for (const auto& c : cases) EXPECT_EQ(temporary_name_part(c.target), c.part) << c.target;
}

TEST(TemporaryName, NamesFollowTheFixedPatternAndDifferPerAttempt) {
    const TemporaryNameKey key{1, 2};
    const auto first = temporary_file_name("report.pdf", key, 0);
    const auto second = temporary_file_name("report.pdf", key, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(
        std::regex_match(*first, std::regex(R"(\.report\.pdf\.tessolan-[0-9a-f]{16}\.tmp)")))
        << *first;
    EXPECT_NE(*first, *second);
    // Nothing random enters after the key is drawn, so the same key and attempt must repeat the
    // name.
    EXPECT_EQ(*first, temporary_file_name("report.pdf", key, 0).value());
}

TEST(TemporaryName, EachCallOnAThreadTakesTheNextKeyAndThreadsDiffer) {
    // Starting at the largest value makes the first step overflow to 0; the second word must not
    // take a carry.
    set_temporary_name_key_for_testing({~0ULL, 7});
    const auto a = next_temporary_name_key();
    const auto b = next_temporary_name_key();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->first, ~0ULL);
    EXPECT_EQ(b->first, 0u) << "the first word wraps";
    EXPECT_EQ(b->second, 7u);

    // The pair set above is thread-local and does not reach these threads. Each join comes before
    // the results are compared, so the writes are finished by then.
    TemporaryNameKey other{};
    std::thread([&] { other = next_temporary_name_key().value(); }).join();
    TemporaryNameKey another{};
    std::thread([&] { another = next_temporary_name_key().value(); }).join();
    EXPECT_FALSE(other.first == another.first && other.second == another.second)
        << "fresh threads draw their own random pair";
}

}  // namespace
}  // namespace ts::base
