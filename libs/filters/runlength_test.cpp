/*
 * Runs the run-length decoder over a table of inputs, then over inputs that pass a small output
 * limit. The table goes through check_cases, which fixes the limit at 65536 bytes, so the limit
 * cases call the decoder directly.
 */
#include "filters/runlength.hpp"

#include <gtest/gtest.h>

#include "filters/testing/decode_case.hpp"

namespace ts::filters {
namespace {

using testing::check_cases;
using namespace std::string_literals;

TEST(RunLengthDecode, DecodesRunsAndReportsTruncation) {
    // Inputs holding a zero byte need the s suffix: a plain literal would end at that byte.
    check_cases(runlength_decode, "RunLengthDecode",
                {
                    {"\x02"
                     "abc\xfdx\x80",
                     "abcxxxx",
                     {}},
                    {"\x81y", std::string(128, 'y'), {}},
                    {"\x00q\x80zzz"s, "q", {}},  // nothing after the end marker is read
                    {"\x01"
                     "ab",
                     "ab",
                     {}},  // no end marker
                    {"", "", {}},
                    {"\x02"
                     "ab",
                     "ab", "truncated literal run"},
                    {"\x00q\x05"s, "q", "truncated literal run"},
                    {"\x00q\xff"s, "q", "truncated repeat run"},
                });
}

TEST(RunLengthDecode, LimitFailsBeforeARunThatPassesIt) {
    // With a limit of 3, 0x81 asks for 257 - 129 = 128 bytes and 0x03 for 4. The last input writes
    // ab, then 0xfe asks for 3 more; the partial output must be empty even though ab fitted.
    for (const char* input : {"\x81x",
                              "\x03"
                              "abcd",
                              "\x01"
                              "ab\xfex"}) {
        auto over = runlength_decode(testing::to_bytes(input), 3);
        ASSERT_FALSE(over) << input;
        EXPECT_EQ(over.error().error, FilterError::limit_exceeded(3));
        EXPECT_TRUE(over.error().partial.empty());
    }
}

}  // namespace
}  // namespace ts::filters
