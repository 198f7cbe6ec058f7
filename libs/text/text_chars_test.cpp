#include "text/text_chars.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <string>

#include "text/glyph_corners.hpp"

namespace ts::text {
namespace {

// next_char decodes ASCII and two-byte sequences itself; every pair of bytes
// (and every byte alone, and a pair followed by more text) must decode to the
// same code point and end at the same place as the full decoder.
TEST(TextChars, NextCharDecodesAsTheFullDecoder) {
    for (int lead = 0; lead < 256; ++lead) {
        for (int next = -1; next < 256; ++next) {
            std::string bytes(1, static_cast<char>(lead));
            if (next >= 0) bytes += static_cast<char>(next);
            for (const std::string& text : {bytes, bytes + "x"}) {
                std::size_t ours = 0, full = 0;
                ASSERT_EQ(next_char(text, ours), base::next_code_point(text, full))
                    << lead << " " << next;
                ASSERT_EQ(ours, full) << lead << " " << next;
            }
        }
    }
}

// A glyph's text shows a character when it holds one that is no control
// character: the capture tells one- and two-byte texts from their bytes, and
// must answer as the decoding test does for every one of them.
TEST(TextChars, ShownCharacterToldFromBytesAsDecoded) {
    for (int lead = 0; lead < 256; ++lead) {
        for (int next = -1; next < 256; ++next) {
            std::string text(1, static_cast<char>(lead));
            if (next >= 0) text += static_cast<char>(next);
            ASSERT_EQ(glyph_corners::shows_char(text), has_non_control_char(text))
                << lead << " " << next;
        }
    }
}

// The inline tests stand in for the Unicode tables: over every code point
// they must answer as the tables do.
TEST(TextChars, InlineClassesAgreeWithTheTables) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(is_space_char(c), is_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);
        if (!is_plain_rtl_letter(c)) continue;
        ASSERT_TRUE(is_rtl_char(c)) << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_FALSE(is_white_space(c) || is_numeric_char(c) || is_cjk_char(c) ||
                     is_complex_script_char(c))
            << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(u_tolower(static_cast<UChar32>(c)), static_cast<UChar32>(c))
            << std::hex << static_cast<std::uint32_t>(c);
    }
    EXPECT_TRUE(is_plain_rtl_letter(0x0628));
    EXPECT_FALSE(is_plain_rtl_letter(0x0663));  // an Arabic-Indic digit
    EXPECT_TRUE(is_one_rtl_letter("\xD8\xA8"));
    for (const char* text : {"\xD9\xA3", "\xD8", "\xD8\xA8x", "\xD8\x28", "ab", "\xC3\xA9"})
        EXPECT_FALSE(is_one_rtl_letter(text)) << text;
    // Every two-byte text: one plain right-to-left letter, given as that
    // letter, exactly when it decodes as one character that is such a letter.
    for (int lead = 0; lead < 256; ++lead) {
        for (int next = 0; next < 256; ++next) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(next)};
            const std::string_view text(bytes, 2);
            std::size_t end = 0;
            const char32_t c = base::next_code_point(text, end);
            const bool letter = end == 2 && is_plain_rtl_letter(c);
            ASSERT_EQ(is_one_rtl_letter(text), letter) << lead << " " << next;
            ASSERT_EQ(one_rtl_letter(text), letter ? c : U'\0') << lead << " " << next;
        }
    }
}

}  // namespace
}  // namespace ts::text
