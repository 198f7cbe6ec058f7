/*
 * Runs small PDF documents with embedded fonts through load_embedded_font_for_editing and reads
 * the outcome back with CharMap. Most fonts come from mac_keyed_font, whose character map is no
 * Unicode map, so they take the rebuilding path; load_simple wraps a program in the objects of a
 * simple TrueType font. The last test calls replace_cmap_table directly with damaged directories.
 */
#include "fonts/editing_font.hpp"

#include <gtest/gtest.h>

#include "fonts/char_map.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::TestDocument;

// A subset-like font: six glyphs reached only through a Macintosh subtable
// keyed by byte codes.
Bytes mac_keyed_font(std::vector<testing::CmapGroup> groups) {
    // Each group gives first code, number of codes and first glyph. Platform 1 with encoding 0 is
    // what makes has_unicode_subtable answer false.
    testing::TestFont spec;
    spec.glyphs.assign(6, {{testing::polygon(3)}, 500});
    spec.cmap = std::move(groups);
    spec.cmap_platform = 1;
    spec.cmap_encoding = 0;
    return testing::build_font(spec);
}

// Sums the file separately from the code under test, so a mistake in that code's own checksum
// cannot hide itself.
std::uint32_t word_sum(const std::vector<std::uint8_t>& program) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < program.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < program.size() ? program[i + j] : 0);
        sum += word;
    }
    return sum;
}

// `extra` goes inside the font dictionary, for entries such as /Encoding. An empty `tounicode`
// still gives the font a ToUnicode stream, one without mappings.
std::optional<std::vector<std::uint8_t>> load_simple(const Bytes& program,
                                                     std::string_view tounicode,
                                                     std::string_view extra = "") {
    TestDocument doc;
    doc.put_flate_stream(10, program);
    doc.put(11, "<< /FontFile2 10 0 R >>");
    doc.put_stream(12, tounicode);
    return load_embedded_font_for_editing(
        doc.document,
        testing::pdf_dict("<< /Subtype /TrueType /FontDescriptor 11 0 R /ToUnicode 12 0 R " +
                          std::string(extra) + ">>"));
}

TEST(EditingFont, ProgramWithAUnicodeMapIsReturnedUnchanged) {
    const Bytes& dejavu = testing::font_file(testing::kDejaVuSans);
    EXPECT_EQ(load_simple(dejavu, ""), dejavu);
}

TEST(EditingFont, RebuildsTheMapFromTheFontsText) {
    // Codes 0x41 and 0x42 both show A, 0x43 shows two characters and 0x44 shows X, so two pairs
    // are left: A to glyph 5 and X to glyph 2.
    const Bytes program = mac_keyed_font({{0x41, 1, 5}, {0x42, 1, 4}, {0x43, 1, 3}, {0x44, 1, 2}});
    const auto rebuilt = load_simple(
        program, "4 beginbfchar <41> <0041> <42> <0041> <43> <00660069> <44> <0058> endbfchar");
    ASSERT_TRUE(rebuilt);
    const auto map = CharMap::open(*rebuilt);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->glyph(U'A'), 5u);  // the lower of two codes showing A
    EXPECT_EQ(map->glyph(U'X'), 2u);
    EXPECT_EQ(map->glyph(U'f'), 0u);  // "fi" is no single character
    EXPECT_EQ(word_sum(*rebuilt), 0xB1B0AFBAu);
    // The old tables stay; the new one (two groups) is appended.
    ASSERT_EQ(program.size() % 4, 0u);
    EXPECT_EQ(rebuilt->size(), program.size() + 28 + 12 * 2);
}

TEST(EditingFont, EncodingTextServesWithoutToUnicode) {
    // The subtable has no entry for 0x41 itself, so the glyph is found by the second try at 0xF000
    // + 0x41.
    const Bytes program = mac_keyed_font({{0xF041, 1, 3}});
    const auto rebuilt = load_simple(program, "", "/Encoding /WinAnsiEncoding");
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(CharMap::open(*rebuilt)->glyph(U'A'), 3u);
}

TEST(EditingFont, GivesNothingWhenTheMapCannotBeBuilt) {
    // Code 0x41 is the one code with a glyph. Its ToUnicode text is two characters and its
    // encoding name stands for none, so no pair is collected and the empty map is refused.
    const Bytes program = mac_keyed_font({{0x41, 1, 5}});
    EXPECT_FALSE(load_simple(program, "1 beginbfchar <41> <00660069> endbfchar",
                             "/Encoding << /Differences [65 /foo] >>"));

    TestDocument doc;
    doc.put_flate_stream(10, program);
    doc.put(11, "<< /FontFile2 10 0 R >>");
    // The same program under a composite font: its map is no Unicode map, and the rebuild stops at
    // composite fonts although ToUnicode does give a character.
    doc.put(12, "<< /Subtype /CIDFontType2 /FontDescriptor 11 0 R >>");
    doc.put_stream(13, "1 beginbfchar <0041> <0041> endbfchar");
    EXPECT_FALSE(load_embedded_font_for_editing(
        doc.document,
        testing::pdf_dict("<< /Subtype /Type0 /DescendantFonts [12 0 R] /ToUnicode 13 0 R >>")));
    // Without a FontDescriptor there is no program to look for.
    EXPECT_FALSE(load_embedded_font_for_editing(doc.document,
                                                testing::pdf_dict("<< /Subtype /TrueType >>")));
}

TEST(EditingFont, TriesFontFile3AfterAFailedFontFile2) {
    const Bytes program = mac_keyed_font({{0x41, 1, 5}});
    TestDocument doc;
    // These bytes are no font, so the first key fails and the loop has to go on to FontFile3.
    doc.put_stream(10, "garbage");
    doc.put_flate_stream(11, program);
    // The font dictionary below has neither ToUnicode nor Encoding, so the A for code 0x41 comes
    // from the font's default text.
    doc.put(12, "<< /FontFile2 10 0 R /FontFile3 11 0 R >>");
    const auto rebuilt = load_embedded_font_for_editing(
        doc.document, testing::pdf_dict("<< /Subtype /TrueType /FontDescriptor 12 0 R >>"));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(CharMap::open(*rebuilt)->glyph(U'A'), 5u);
}

TEST(EditingFont, DamagedTableDirectoriesAreRefused) {
    const Bytes program = mac_keyed_font({{0x41, 1, 5}});
    const std::vector<std::pair<char32_t, std::uint32_t>> map{{U'A', 5}};
    // Shows that program and map are accepted as they stand, so the refusals below come from the
    // change made in each case.
    ASSERT_TRUE(replace_cmap_table(program, map));
    EXPECT_FALSE(replace_cmap_table(program, {}));

    Bytes many = program;
    // Bytes 4 and 5 hold the table count; 257 is one more than the limit.
    testing::set_u16(many, 4, 257);
    EXPECT_FALSE(replace_cmap_table(many, map));
    // Keeps the header and three records, 60 bytes, while the count still promises more.
    Bytes past_end(program.begin(), program.begin() + 12 + 16 * 3);
    EXPECT_FALSE(replace_cmap_table(past_end, map));
    Bytes no_cmap = testing::SfntEditor(program).remove("cmap").build();
    EXPECT_FALSE(replace_cmap_table(no_cmap, map));
    Bytes far_head = program;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (std::string(far_head.begin() + record, far_head.begin() + record + 4) == "head") {
            // An offset of 0xFFFFFFFF puts the adjustment field at 0x100000007, far past the end.
            // In 32 bits it would wrap to 7 and look valid.
            for (std::size_t j = 0; j < 4; ++j) far_head[record + 8 + j] = 0xFF;
        }
    }
    EXPECT_FALSE(replace_cmap_table(far_head, map));
}

}  // namespace
}  // namespace ts::fonts
