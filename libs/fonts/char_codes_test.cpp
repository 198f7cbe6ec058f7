/*
 * Checks how string operands split into codes, how wide codes are, and which codes and bytes write
 * a text. The tests build a PdfFont by hand, set the fields a case turns on, and compare the
 * answers with literals or with a second font. Several tests go on changing the same font between
 * checks, so their later expectations rest on the earlier settings. Character mappings are mostly
 * fed in as CMap text through parse_tounicode, so those cases lean on that parser too.
 */
#include "fonts/char_codes.hpp"

#include <gtest/gtest.h>

#include <random>

namespace ts::fonts {
namespace {

// With no CID ranges set, a code is its own CID in these tests. The default width of 1000 comes
// out as 1.0, which makes a fall back to it easy to tell from a listed width.
PdfFont composite_font() {
    PdfFont font;
    font.composite = true;
    font.code_space = {CodeSpace::Kind::TwoBytes, {}};
    font.code_length = 2;
    font.default_width = 1000;
    font.standard_font.reset();
    return font;
}

// The code space keeps its default, which takes one byte per code. The standard font is cleared so
// that no built-in widths answer unless a test asks for them.
PdfFont simple_font(std::string_view tounicode = {}) {
    PdfFont font;
    font.standard_font.reset();
    parse_tounicode(font.to_unicode, tounicode);
    return font;
}

CodeSpace ranges(std::vector<CodespaceRange> list) {
    return {CodeSpace::Kind::Ranges, std::move(list)};
}

struct SplitCase {
    CodeSpace space;
    std::string bytes;
    std::vector<CharCode> codes;
};

TEST(CharCodes, SplitsStringsByTheCodeSpace) {
    // One-byte codes run from 00 to 80, two-byte codes from 8140 to 9FFC. The zero bound needs the
    // count constructor, as a literal "\0" would convert to an empty string. In the mixed case
    // below, A0 starts no range and is taken as a single byte.
    const CodeSpace mixed =
        ranges({{std::string(1, '\0'), "\x80", 1}, {"\x81\x40", "\x9F\xFC", 2}});
    // A lone 81 is too short for the range and becomes a one-byte code. Two spaces lie outside the
    // range but still go together as 0x2020, the length of the only range.
    const CodeSpace two_only = ranges({{"\x81\x40", "\x9F\xFC", 2}});
    // An odd byte at the end of a two-byte string is a code of length 1. A five-byte code keeps
    // its last four bytes as the value, yet reports length 5 so that the lengths still add up to
    // the string.
    const SplitCase cases[] = {
        {{}, "AB", {{0x41, 1}, {0x42, 1}}},
        {{CodeSpace::Kind::TwoBytes, {}}, std::string("\x00\x41\x00", 3), {{0x41, 2}, {0, 1}}},
        {mixed, "\x41\x81\x40\xA0", {{0x41, 1}, {0x8140, 2}, {0xA0, 1}}},
        {two_only, "\x81", {{0x81, 1}}},
        {two_only, "  ", {{0x2020, 2}}},
        {ranges({}), "ab", {{0x61, 1}, {0x62, 1}}},
        {ranges({{std::string(5, '\0'), std::string(5, '\xFF'), 5}}),
         "\x01\x02\x03\x04\x05",
         {{0x02030405, 5}}},
        {{CodeSpace::Kind::TwoBytes, {}}, "", {}},
    };
    for (const SplitCase& c : cases) {
        PdfFont font;
        font.code_space = c.space;
        EXPECT_EQ(split_codes(font, c.bytes), c.codes);
    }
}

TEST(CharCodes, CompositeWidthsGoThroughCidRangesAndW) {
    PdfFont font = composite_font();
    // CID 3 has its own entry, which wins over both ranges. CID 4 lies in both ranges and takes
    // the first one listed, 500 / 1000 = 0.5. CID 15 is only in the second, and 21 is in neither,
    // so it gets the default.
    font.cid_widths = {{3, 250}, {0, 111}};
    font.width_ranges = {{0, 10, 500}, {3, 20, 900}};
    EXPECT_DOUBLE_EQ(char_width(font, 3), 0.25);
    EXPECT_DOUBLE_EQ(char_width(font, 4), 0.5);
    EXPECT_DOUBLE_EQ(char_width(font, 15), 0.9);
    EXPECT_DOUBLE_EQ(char_width(font, 21), 1.0);

    // Code 0x102 is 2 past the start of the range, so its CID is 1 + 2 and the width 250 applies.
    font.cid_ranges = {{0x100, 0x1FF, 1}};
    EXPECT_DOUBLE_EQ(char_width(font, 0x102), 0.25);  // CID 3
    EXPECT_DOUBLE_EQ(char_width(font, 5), 0.111);     // no range: CID 0

    // 0xFFFFFFF0 + 0x10 does not fit 32 bits; the CID stops at the largest value instead of
    // wrapping to 0.
    font.cid_ranges = {{0x10, 0x20, 0xFFFFFFF0u}};
    EXPECT_EQ(code_cid(font, 0x20), 0xFFFFFFFFu);
}

TEST(CharCodes, SimpleWidthsFallBackToStandardThenDefault) {
    PdfFont font = simple_font();
    // The list is indexed by code minus first_char: 32 reads 0, 33 reads 600, and 34 is past its
    // end. A listed 0 is a real width and must not trigger the fallback.
    font.first_char = 32;
    font.widths = {0, 600};
    font.default_width = 250;
    EXPECT_EQ(char_width(font, 32), 0);
    EXPECT_DOUBLE_EQ(char_width(font, 33), 0.6);
    EXPECT_DOUBLE_EQ(char_width(font, 34), 0.25);
    // The standard table is asked after the font's own list and before default_width.
    font.standard_font = StandardFont::Helvetica;
    EXPECT_DOUBLE_EQ(char_width(font, 34), 0.355);  // Helvetica's quotedbl
    EXPECT_DOUBLE_EQ(char_width(font, 10), 0.25);   // no glyph in the table
    EXPECT_DOUBLE_EQ(char_width(font, 300), 0.25);

    PdfFont helvetica = simple_font();
    helvetica.standard_font = StandardFont::Helvetica;
    // The scale does not touch widths from the standard table, which stay in thousandths: 667
    // gives 0.667.
    helvetica.scale = 0.01;
    EXPECT_DOUBLE_EQ(char_width(helvetica, 65), 0.667);
}

TEST(CharCodes, SimpleFontEncodesWhatItCanDraw) {
    PdfFont font = simple_font("3 beginbfchar <20> <0020> <21> <0041> <22> <0042> endbfchar");
    font.first_char = 32;
    font.widths = {0, 600, 0};
    EXPECT_TRUE(code_encodes_char(font, 32, U' '));  // a space may have width 0
    EXPECT_TRUE(code_encodes_char(font, 33, U'A'));
    EXPECT_FALSE(code_encodes_char(font, 33, U'B'));
    EXPECT_FALSE(code_encodes_char(font, 34, U'B'));  // width 0
    EXPECT_FALSE(code_encodes_char(font, 35, U'C'));  // no text

    PdfFont unlisted = simple_font("1 beginbfchar <41> <0041> endbfchar");
    EXPECT_TRUE(code_encodes_char(unlisted, 0x41, U'A'));
    // Without a listed width, a full font is still taken to have the glyph, but a subset is not.
    unlisted.subset = true;
    EXPECT_FALSE(code_encodes_char(unlisted, 0x41, U'A'));
}

TEST(CharCodes, CompositeEncodesWhatHasAGlyph) {
    PdfFont font = composite_font();
    // Code n reads as U+0040 + n, so code 2 is B and code 200 is U+0108.
    parse_tounicode(font.to_unicode, "1 beginbfrange <0000> <00FF> <0040> endbfrange");
    font.cid_widths = {{2, 500}};
    EXPECT_FALSE(code_encodes_char(font, 0, U'@'));  // CID 0
    EXPECT_TRUE(code_encodes_char(font, 2, U'B'));
    EXPECT_TRUE(code_encodes_char(font, 3, U'C'));  // not a subset: any CID

    // A subset needs a sign that the CID has a glyph. CID 2 has a width of its own; CID 3 has none
    // until the font states a default width.
    font.subset = true;
    EXPECT_TRUE(code_encodes_char(font, 2, U'B'));
    EXPECT_FALSE(code_encodes_char(font, 3, U'C'));
    font.has_default_width = true;
    EXPECT_TRUE(code_encodes_char(font, 3, U'C'));
    // A glyph set with members outranks the default width, so CID 3 is refused again. CID 200 is
    // past the stored words and has to count as absent.
    bit_set_insert(font.glyph_set, 4);
    EXPECT_FALSE(code_encodes_char(font, 3, U'C'));
    EXPECT_TRUE(code_encodes_char(font, 4, U'D'));
    EXPECT_FALSE(code_encodes_char(font, 200, U'\u0108'));  // beyond the set's words

    // Code 0x10 now has CID 2, which is not in the glyph set but has its own width, and that is
    // enough.
    font.cid_ranges = {{0x10, 0x1F, 2}};
    EXPECT_FALSE(code_encodes_char(font, 5, U'E'));  // no range holds the code
    EXPECT_TRUE(code_encodes_char(font, 0x10, U'P'));
}

TEST(CharCodes, EncodesTextWithTheLowestCode) {
    PdfFont font = composite_font();
    parse_tounicode(
        font.to_unicode,
        "1 beginbfrange <0100> <01FF> <0041> endbfrange 1 beginbfchar <0150> <0041> endbfchar");
    // Code 0x100 also reads as A and is lower than 0x150, so it is the one written. B is one
    // further on, at 0x101.
    font.char_codes = {{U'A', 0x150}};  // as loading finds it
    EXPECT_EQ(encode_with_font(font, "A"), std::string("\x01\x00", 2));
    EXPECT_EQ(encode_with_font(font, "AB"), std::string("\x01\x00\x01\x01", 4));

    // Code 0x100 drops out without a CID, and so does 0x101 for B. One character without a code
    // fails the whole text, while an empty text succeeds with no bytes.
    font.cid_ranges = {{0x150, 0x150, 9}};  // only 0x150 has a CID now
    EXPECT_EQ(encode_with_font(font, "A"), std::string("\x01\x50", 2));
    EXPECT_EQ(encode_with_font(font, "AB"), std::nullopt);
    EXPECT_EQ(encode_with_font(font, ""), std::string());
}

TEST(CharCodes, EncodingUsesCharCodesAndCodeLength) {
    PdfFont font = simple_font();
    // With one byte per code only the low byte of 0x141 is written, which is 0x41 or "A". A length
    // of 9 is cut to four bytes, high byte first.
    font.char_codes = {{U'A', 0x141}};
    EXPECT_EQ(encode_with_font(font, "AAA"), "AAA");
    font.code_length = 2;
    EXPECT_EQ(encode_with_font(font, "A"), std::string("\x01\x41", 2));
    font.code_length = 9;
    EXPECT_EQ(encode_with_font(font, "A"), std::string("\x00\x00\x01\x41", 4));
}

TEST(CharCodes, EncodesCharactersBeyondTheBasicPlane) {
    PdfFont font = composite_font();
    // The target is the surrogate pair of U+1F600, and code 0x10 + k reads as U+1F600 + k. So
    // U+1F602 is code 0x12, while U+1F632 would need k = 0x32 and the range ends at k = 0x10.
    parse_tounicode(font.to_unicode, "1 beginbfrange <0010> <0020> <D83DDE00> endbfrange");
    EXPECT_EQ(encode_with_font(font, "\U0001F602"), std::string("\x00\x12", 2));
    EXPECT_EQ(encode_with_font(font, "\U0001F632"), std::nullopt);  // past the range's end
    EXPECT_EQ(encode_with_font(font, "\U0001F302"), std::nullopt);  // other high surrogate
}

TEST(CharCodes, ReplacementCharacterFindsSurrogateUnits) {
    PdfFont font = composite_font();
    // Code 0x10 + k has the unit D7FE + k: codes 0x12 onwards read as U+FFFD.
    parse_tounicode(font.to_unicode, "1 beginbfrange <0010> <0020> <D7FE> endbfrange");
    EXPECT_EQ(encode_with_font(font, "\uFFFD"), std::string("\x00\x12", 2));
    // Codes 0x12 and 0x13 have no CID any more, so the search has to go on to 0x14.
    font.cid_ranges = {{0x14, 0x20, 5}};
    EXPECT_EQ(encode_with_font(font, "\uFFFD"), std::string("\x00\x14", 2));

    PdfFont plain = composite_font();
    // Each code reads as the unit of its own value. Code 0xFFFD would fit as well, but the first
    // surrogate, 0xD800, is lower.
    parse_tounicode(plain.to_unicode, "1 beginbfrange <0000> <FFFF> <0000> endbfrange");
    EXPECT_EQ(encode_with_font(plain, "\uFFFD"), std::string("\xD8\x00", 2));
}

TEST(CharCodes, IndexedLookupsAgreeWithScanning) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> start(0, 2000);
    std::uniform_int_distribution<std::uint32_t> length(0, 300);
    PdfFont font = composite_font();
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t first = start(random);
        // A length below 5 can put the end before the start: 10 and 2 give 10 to 7, a range that
        // holds no code.
        font.cid_ranges.push_back({first, first + length(random) - 5, start(random)});
        font.width_ranges.push_back({first, first + length(random), static_cast<double>(i)});
    }
    // The copy has to be taken before indexing, so that it has no index and its answers come from
    // the plain lists.
    PdfFont scanned = font;
    index_font_ranges(font);
    for (std::uint32_t code = 0; code < 2500; ++code) {
        ASSERT_EQ(char_width(font, code), char_width(scanned, code)) << code;
        ASSERT_EQ(code_cid(font, code), code_cid(scanned, code)) << code;
    }
    // A stale index (lists changed afterwards) is not used.
    font.width_ranges.push_back({0, 5000, 1});
    scanned.width_ranges.push_back({0, 5000, 1});
    for (std::uint32_t code = 2000; code < 2500; ++code) {
        ASSERT_EQ(char_width(font, code), char_width(scanned, code)) << code;
    }
}

TEST(CharCodes, SingleCharacterTexts) {
    EXPECT_EQ(single_char("A"), U'A');
    // Four UTF-8 bytes but one character: characters are counted, not bytes.
    EXPECT_EQ(single_char("\U0001F600"), U'\U0001F600');
    EXPECT_EQ(single_char(""), std::nullopt);
    EXPECT_EQ(single_char("fi"), std::nullopt);
}

}  // namespace
}  // namespace ts::fonts
