/*
 * Runs asciihex_decode over a table of inputs with their expected bytes and error details, then
 * checks that the output cap holds for full pairs and for a lone last digit.
 */
#include "filters/asciihex.hpp"

#include <gtest/gtest.h>

#include "filters/testing/decode_case.hpp"

namespace ts::filters {
namespace {

using testing::check_cases;
using namespace std::string_literals;

TEST(AsciiHexDecode, DecodesAndReportsByteOffsets) {
    // The white space row needs the s suffix: without it the string would end at its NUL, before
    // ">" is reached.
    check_cases(asciihex_decode, "ASCIIHexDecode",
                {
                    {"48656c6C6F>", "Hello", {}},
                    {"414", "A@", {}},  // a lone final digit is a high nibble
                    {"4 1\t4\n2\r\f\0>"s, "AB", {}},
                    {"41>zz", "A", {}},  // nothing after ">" is read
                    {"", "", {}},
                    {"41 4G", "A", "invalid character 0x47 at offset 4"},
                    {"4~", "", "invalid character 0x7e at offset 1"},
                    {"41\xff", "A", "invalid character 0xff at offset 2"},
                });
}

// "414243" meets the cap of 2 inside the loop, at its third pair. "41424" has written two bytes
// when the loop ends, so its leftover digit meets the cap in the separate check that follows.
TEST(AsciiHexDecode, LimitFailsBeforeTheByteThatPassesIt) {
    auto over = asciihex_decode(testing::to_bytes("414243"), 2);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().error, FilterError::limit_exceeded(2));
    auto pending = asciihex_decode(testing::to_bytes("41424"), 2);
    ASSERT_FALSE(pending);
    EXPECT_EQ(pending.error().error, FilterError::limit_exceeded(2));
}

}  // namespace
}  // namespace ts::filters
