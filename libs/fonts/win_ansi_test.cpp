/*
 * Checks how Unicode characters map to single WinAnsi bytes, and the helpers that rest on that
 * mapping: encoding a whole string, finding the first character that can't be written, wording the
 * refusal, and escaping a PDF literal string. The first two tests pin the character table from
 * both sides, by sample and by sweep; the rest treat strings as UTF-8 input and compare exact
 * output bytes.
 */
#include "fonts/win_ansi.hpp"

#include <gtest/gtest.h>

#include <set>

#include "base/utf8.hpp"

namespace ts::fonts {
namespace {

TEST(WinAnsi, CodesOfCharacters) {
    // An empty optional means the character has no byte. Control characters are such cases, as is
    // U+0081, while U+20AC maps to 0x80, a byte unlike its code point.
    const std::pair<char32_t, std::optional<std::uint8_t>> cases[] = {
        {U'A', 0x41},   {0x00A0, 0xA0}, {0x00AD, 0xAD}, {0x00FF, 0xFF}, {0x007F, {}},
        {0x0081, {}},   {0x0009, {}},   {0x000A, {}},   {0x20AC, 0x80}, {0x2122, 0x99},
        {0x0178, 0x9F}, {0x017E, 0x9E}, {0x0141, {}},   {0x1F600, {}},  {0x0000, {}},
    };
    for (const auto& [c, code] : cases) {
        EXPECT_EQ(win_ansi_code(c), code) << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(WinAnsi, EveryByteExceptTheHolesIsProducedOnce) {
    std::set<int> produced;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (auto code = win_ansi_code(c)) {
            // insert reports false for a byte already seen, so two characters sharing one byte
            // fail here.
            EXPECT_TRUE(produced.insert(*code).second);
        }
    }
    for (int b = 0; b < 256; ++b) {
        // The holes are 32 control codes and six single bytes, which leaves 218 bytes that must be
        // produced.
        const bool hole =
            b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(produced.contains(b), !hole) << b;
    }
}

TEST(WinAnsi, EncodesOneBytePerCharacter) {
    // A tab turns into a space, whereas a line feed becomes a question mark.
    EXPECT_EQ(encode_win_ansi("a\tb\n"), "a b?");
    EXPECT_EQ(encode_win_ansi("\u00FC\u20AC\u0141"), "\xFC\x80?");
    EXPECT_EQ(encode_win_ansi("\xFF"), "?");  // invalid UTF-8
    EXPECT_EQ(encode_win_ansi(""), "");
}

TEST(WinAnsi, FindsTheFirstUnencodableCharacter) {
    // Line breaks and tabs are not reported here, although win_ansi_code has no byte for them.
    EXPECT_EQ(first_unencodable_char("Hello\r\nWorld\tx"), std::nullopt);
    EXPECT_EQ(first_unencodable_char("\u00FC\u00DF"), std::nullopt);
    EXPECT_EQ(first_unencodable_char("\u0141\u0416"), U'\u0141');
    EXPECT_EQ(first_unencodable_char("ab\x01"), U'\x01');
}

TEST(WinAnsi, RefusalMessageNamesTheCharacterAndThePlace) {
    const std::string tail = "; only Western European characters can be written there for now";
    const std::pair<char32_t, std::string> cases[] = {
        {0x0141, "\"\u0141\" (U+0141)"},    {0x1F600, "\"\U0001F600\" (U+1F600)"},
        {0x0000, "\"\\0\" (U+0000)"},       {0x0009, "\"\\t\" (U+0009)"},
        {U'"', "\"\\\"\" (U+0022)"},        {U'\'', "\"\\'\" (U+0027)"},
        {U'\\', "\"\\\\\" (U+005C)"},       {0x0301, "\"\\u{301}\" (U+0301)"},
        {0x200B, "\"\\u{200b}\" (U+200B)"}, {0x0085, "\"\\u{85}\" (U+0085)"},
        {0x00A0, "\"\\u{a0}\" (U+00A0)"},   {0xE000, "\"\\u{e000}\" (U+E000)"},
    };
    for (const auto& [c, shown] : cases) {
        EXPECT_EQ(unencodable_char_message(c, "the field Name"),
                  "the standard fonts can't draw " + shown + " in the field Name" + tail);
    }
}

TEST(WinAnsi, LiteralStringEscapes) {
    EXPECT_EQ(literal_string("a(b)\\\n"), "(a\\(b\\)\\\\\\n)");
    // A carriage return is escaped, but a tab and a byte above 0x7F go through raw.
    EXPECT_EQ(literal_string("\r\t\xE9"), "(\\r\t\xE9)");
    EXPECT_EQ(literal_string(""), "()");
}

}  // namespace
}  // namespace ts::fonts
