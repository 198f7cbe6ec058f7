/*
 * Checks both conversions at the edges of the special ranges, then sends each code that has a
 * character there and back.
 */
#include "base/pdfdoc_encoding.hpp"

#include <gtest/gtest.h>

namespace ts::base {
namespace {

TEST(PdfDocEncoding, CodesAndCharactersMapBothWays) {
    EXPECT_EQ(pdfdoc_char(0x41), U'A');
    EXPECT_EQ(pdfdoc_char(0x18), U'\u02D8');
    EXPECT_EQ(pdfdoc_char(0x80), U'\u2022');
    EXPECT_EQ(pdfdoc_char(0xA0), U'\u20AC');
    EXPECT_EQ(pdfdoc_char(0xE9), U'\u00E9');
    EXPECT_EQ(pdfdoc_char(0x9F), std::nullopt);
    // 0x9F is skipped by the test below; a duplicate table entry would show here, as the search
    // returns the first match.
    for (int code = 0; code < 256; ++code) {
        const auto c = pdfdoc_char(static_cast<std::uint8_t>(code));
        if (c) {
            EXPECT_EQ(pdfdoc_code(*c), code) << code;
        }
    }
    // Latin-1 characters whose codes PDFDocEncoding gives to others.
    EXPECT_EQ(pdfdoc_code(U'\u0080'), std::nullopt);
    EXPECT_EQ(pdfdoc_code(U'\u0018'), std::nullopt);
    EXPECT_EQ(pdfdoc_code(U'\u4E00'), std::nullopt);
}

}  // namespace
}  // namespace ts::base
