#include "inspect/short_bytes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::inspect {
namespace {

// Every length the word tests split differently (below four, four to seven,
// whole words and overlapping tails), with a zero byte at every position and
// with none; the other bytes run through values whose borrows could fool a
// careless word test (0x01, 0x80, 0xff and their neighbours).
TEST(HasZeroByte, FindsAZeroAtEveryPositionOfEveryLength) {
    const std::string fillers[] = {"a", "\x01", "\x80", "\xff", "\x81\x01", "\x01\xff\x80"};
    for (const std::string& filler : fillers) {
        for (std::size_t size = 0; size <= 25; ++size) {
            std::string bytes;
            while (bytes.size() < size) bytes += filler;
            bytes.resize(size);
            SCOPED_TRACE(::testing::Message() << "size " << size << " filler " << int(filler[0]));
            EXPECT_FALSE(has_zero_byte(bytes));
            for (std::size_t at = 0; at < size; ++at) {
                std::string with_zero = bytes;
                with_zero[at] = '\0';
                EXPECT_TRUE(has_zero_byte(with_zero)) << "at " << at;
            }
        }
    }
}

// Only the bytes of the view count: a zero just past its end is not in it.
TEST(HasZeroByte, LooksOnlyWithinTheView) {
    const std::string_view bytes("abcdefghijklmnopqrst\0uvw", 24);
    for (std::size_t start = 0; start <= 20; ++start) {
        EXPECT_FALSE(has_zero_byte(bytes.substr(start, 20 - start))) << start;
        EXPECT_TRUE(has_zero_byte(bytes.substr(start, 21 - start))) << start;
    }
}

// Equal bytes of every length the word tests split differently are the
// same; a change to any one byte, or one byte more or less, makes them
// differ.
TEST(SameBytes, TellsEveryOneByteDifferenceAtEveryLength) {
    for (std::size_t size = 0; size <= 25; ++size) {
        std::string bytes;
        for (std::size_t at = 0; at < size; ++at) bytes += static_cast<char>('a' + at);
        const std::string copy = bytes;
        SCOPED_TRACE(size);
        EXPECT_TRUE(same_bytes(bytes, copy));
        EXPECT_FALSE(same_bytes(bytes, copy + "z"));
        if (size > 0) {
            EXPECT_FALSE(same_bytes(bytes, copy.substr(0, size - 1)));
        }
        for (std::size_t at = 0; at < size; ++at) {
            for (const char other : {'\0', 'A', '\xff'}) {
                std::string changed = copy;
                changed[at] = other;
                EXPECT_FALSE(same_bytes(bytes, changed)) << "at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace ts::inspect
