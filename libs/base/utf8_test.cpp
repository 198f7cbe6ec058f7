/*
 * Runs a table of byte strings through the validity check and the lossy decoder, then checks how
 * encoding treats values that are not characters.
 */
#include "base/utf8.hpp"

#include <gtest/gtest.h>

namespace ts::base {
namespace {

TEST(Utf8, ValidityAndLossyDecoding) {
    // In the invalid rows, each U+FFFD stands for one maximal invalid piece. E2 82 is a good start
    // cut short and gives one; ED A0 80 gives three, because A0 may not follow ED and the
    // remaining bytes then fail one by one.
    struct Case {
        std::string bytes;
        bool valid;
        std::string lossy;
    } cases[] = {
        {"abc", true, "abc"},
        {"\xC3\xA9", true, "\xC3\xA9"},
        {"\xEF\xBF\xBD", true, "\xEF\xBF\xBD"},
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"\xE9", false, "\uFFFD"},
        {"\xC0\x80", false, "\uFFFD\uFFFD"},          // overlong
        {"\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE2\x82", false, "\uFFFD"},                // truncated
        {"\xF4\x90\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"ab\xE9" "cd\xC3\xA9" "ef", false, "ab\uFFFD" "cd\xC3\xA9" "ef"},  // ASCII runs between
        {std::string("a\0b", 3), true, std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(utf8_lossy(c.bytes), c.lossy) << c.bytes;
    }
}

TEST(Utf8, AppendReplacesSurrogatesAndOutOfRange) {
    std::string out;
    append_utf8(out, 0xD800);
    append_utf8(out, 0x110000);
    // The highest code point is kept, while one more, 0x110000, is replaced.
    append_utf8(out, 0x10FFFF);
    EXPECT_EQ(out, "\uFFFD\uFFFD\U0010FFFF");
}

}  // namespace
}  // namespace ts::base
