/*
 * Tests row shaping against real font files, mostly by shaping the same text directly with
 * HarfBuzz and comparing glyph numbers, positions and advance. The helper harfbuzz_row gives the
 * reference for a single run, and expect_matches compares it with a shaped row. Other tests alter
 * a font's GSUB table or go one step past a limit to pin down which refusal is returned and which
 * of two comes first.
 */
#include "fonts/shaping.hpp"

#include <gtest/gtest.h>
#include <hb.h>

#include <string>

#include "fonts/font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::font_file;
using testing::SfntEditor;

// The messages are written out again here, so any change to the wording in shape() makes these
// tests fail.
constexpr const char* kRowBounds = "shape one bounded text row at a time";
constexpr const char* kNoContextualTables =
    "the source subset has no contextual substitution tables; select its full font";
constexpr const char* kMissingGlyph =
    "the full font lacks a required contextual glyph; choose the complete source face";
constexpr const char* kGeometryBudget = "shaped row exceeds its geometry budget";

// Both strings are stored in logical order, so the first letter in memory is the one shown
// rightmost.
const char* const kArabic =
    "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
const char* const kHebrew = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd";

// HarfBuzz's own answer for one run, as (glyph, x, y) in em.
struct Expected {
    // The three vectors run in parallel, one element per glyph in the order HarfBuzz returns them.
    std::vector<std::uint32_t> glyphs;
    std::vector<double> x;
    std::vector<double> y;
    double advance = 0;
};

// Shapes the whole text as one run with the direction and script given, without any bidirectional
// analysis, so it is a fair reference only for text that forms a single run. The script is a
// four-letter tag such as "Latn".
Expected harfbuzz_row(const Bytes& font, std::string_view text, hb_direction_t direction,
                      const char* script) {
    // The blob borrows the font's bytes and has no destroy callback, so the font must stay alive
    // until the blob is released below.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font.data()),
                                     static_cast<unsigned>(font.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* hb_font = hb_font_create(face);
    const double units = hb_face_get_upem(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_set_direction(buffer, direction);
    hb_buffer_set_script(buffer, hb_script_from_string(script, -1));
    hb_shape(hb_font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    Expected out;
    for (unsigned i = 0; i < count; ++i) {
        out.glyphs.push_back(info[i].codepoint);
        // The position is taken before the advance is added and uses the same arithmetic as
        // shape(), so the two results can be compared closely.
        out.x.push_back(out.advance + pos[i].x_offset / units);
        out.y.push_back(pos[i].y_offset / units);
        out.advance += pos[i].x_advance / units;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(hb_font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

void expect_matches(const ShapedRow& row, const Expected& expected) {
    // A failed ASSERT leaves only this helper, and the calling test goes on; stopping here keeps
    // the loop from indexing past the shorter list.
    ASSERT_EQ(row.glyphs.size(), expected.glyphs.size());
    for (std::size_t i = 0; i < row.glyphs.size(); ++i) {
        EXPECT_EQ(row.glyphs[i].glyph, expected.glyphs[i]) << i;
        EXPECT_DOUBLE_EQ(row.glyphs[i].x, expected.x[i]) << i;
        EXPECT_DOUBLE_EQ(row.glyphs[i].y, expected.y[i]) << i;
    }
    EXPECT_DOUBLE_EQ(row.advance, expected.advance);
}

// Joins in glyph order, which gives back the source text only when the row runs left to right.
std::string joined_text(const ShapedRow& row) {
    std::string text;
    for (const PositionedGlyph& g : row.glyphs) text += g.text;
    return text;
}

TEST(ShapingTest, RowBoundsAndEmptyRows) {
    const Bytes& font = font_file(testing::kDejaVuSans);
    // One byte over the limit; the row is refused before the font is looked at.
    EXPECT_EQ(shape_text_row(font, std::string(kMaxShapedRowBytes + 1, 'a')).error(), kRowBounds);
    EXPECT_EQ(shape_text_row(font, "a\nb").error(), kRowBounds);
    EXPECT_EQ(shape_text_row(font, "a\rb").error(), kRowBounds);
    // Exactly the largest row: A with diaeresis and macron composes into one
    // glyph (U+01DE) per five bytes, which keeps the row within its glyphs.
    std::string longest;
    while (longest.size() + 5 <= kMaxShapedRowBytes) longest += "A\u0308\u0304";
    // 262144 bytes hold 52428 groups of five, 262140 bytes in all, and the 4 bytes left over are
    // filled with "a". That makes the expected 52428 + 4 glyphs, which is under the glyph budget
    // of 65534.
    longest.append(kMaxShapedRowBytes - longest.size(), 'a');
    const auto shaped = shape_text_row(font, longest);
    ASSERT_TRUE(shaped) << shaped.error();
    EXPECT_EQ(shaped->glyphs.size(), 52428u + 4u);

    // Three bytes are no font, yet the empty row succeeds because emptiness is tested before the
    // header.
    const auto empty = shape_text_row(Bytes{1, 2, 3}, "");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->glyphs.empty());
    EXPECT_EQ(empty->advance, 0);
}

TEST(ShapingTest, UnreadableFontsGiveTheReadersText) {
    // Eleven bytes are one short of the 12-byte header. The collection below has all 12 and fails
    // on its leading tag instead, so the two messages must differ.
    const auto short_font = shape_text_row(Bytes(11), "a");
    const auto collection = shape_text_row(Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1}, "a");
    ASSERT_FALSE(short_font);
    ASSERT_FALSE(collection);
    EXPECT_EQ(short_font.error(), *sfnt_header_problem(Bytes(11)));
    EXPECT_EQ(collection.error(),
              *sfnt_header_problem(Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_NE(short_font.error(), collection.error());
}

// One shaper used for many rows gives what shaping each row alone gives,
// refusals included.
TEST(ShapingTest, RowShaperMatchesShapingEachRow) {
    const Bytes& font = font_file(testing::kNotoSansArabic);
    RowShaper shaper(font);
    // The list puts an empty row and a refused one between two Arabic rows, so the last row also
    // shows that a refusal leaves the shaper usable.
    for (std::string_view row : {"\u0645\u0631\u062d\u0628\u0627 abc", "", "a\nb",
                                 "\u0643\u064a\u0641 \u062d\u0627\u0644\u0643"}) {
        const auto alone = shape_text_row(font, row);
        const auto reused = shaper.shape(row);
        ASSERT_EQ(alone.has_value(), reused.has_value()) << row;
        if (!alone) {
            EXPECT_EQ(alone.error(), reused.error());
            continue;
        }
        // The comparison is exact, without a tolerance: reuse must not change a single bit of the
        // positions.
        EXPECT_EQ(alone->glyphs, reused->glyphs) << row;
        EXPECT_EQ(alone->advance, reused->advance) << row;
    }
    // Construction with a bad header succeeds; the complaint comes from the first non-empty row.
    RowShaper broken(Bytes(11));
    EXPECT_EQ(broken.shape("a").error(), *sfnt_header_problem(Bytes(11)));
}

TEST(ShapingTest, ContextualScriptsNeedAGsubTable) {
    const Bytes& hebrew_font = font_file(testing::kNotoSansHebrew);
    // A Hebrew font serves here because its letters can still be shaped once GSUB is gone, which
    // the last check of this test needs.
    const Bytes without_gsub = SfntEditor(hebrew_font).remove("GSUB").build();
    EXPECT_EQ(shape_text_row(without_gsub, "\u0627").error(), kNoContextualTables);
    // U+1780 is the first Khmer character and lies in a separate contextual range from the Arabic
    // letter above.
    EXPECT_EQ(shape_text_row(without_gsub, "\u1780").error(), kNoContextualTables);
    // Nine bytes are one under the minimum, so the table counts as missing although the directory
    // lists it.
    EXPECT_EQ(
        shape_text_row(SfntEditor(hebrew_font).set("GSUB", Bytes(9)).build(), "\u0627").error(),
        kNoContextualTables);
    // A GSUB table of 10 bytes passes the test; the font lacks Arabic.
    EXPECT_EQ(
        shape_text_row(SfntEditor(hebrew_font).set("GSUB", Bytes(10)).build(), "\u0627").error(),
        kMissingGlyph);
    // Hebrew alone does not need it.
    const auto hebrew = shape_text_row(without_gsub, kHebrew);
    ASSERT_TRUE(hebrew) << hebrew.error();
    expect_matches(*hebrew, harfbuzz_row(without_gsub, kHebrew, HB_DIRECTION_RTL, "Hebr"));
}

TEST(ShapingTest, LatinRowMatchesHarfBuzz) {
    const Bytes& font = font_file(testing::kDejaVuSans);
    const auto ab = shape_text_row(font, "AB");
    ASSERT_TRUE(ab);
    ASSERT_EQ(ab->glyphs.size(), 2u);
    EXPECT_EQ(ab->glyphs[0].text, "A");
    EXPECT_EQ(ab->glyphs[1].text, "B");
    // The first glyph starts with the pen at 0, so its position would show any stray offset.
    EXPECT_EQ(ab->glyphs[0].x, 0);
    EXPECT_EQ(ab->glyphs[0].y, 0);
    EXPECT_EQ(ab->glyphs[1].y, 0);
    expect_matches(*ab, harfbuzz_row(font, "AB", HB_DIRECTION_LTR, "Latn"));

    const char* text = "Office waffles, fine type.";
    const auto row = shape_text_row(font_file(testing::kNotoSans), text);
    ASSERT_TRUE(row);
    expect_matches(*row,
                   harfbuzz_row(font_file(testing::kNotoSans), text, HB_DIRECTION_LTR, "Latn"));
    // Left to right, each cluster's text appears once and in order, so the pieces add up to the
    // source even where a ligature merges characters.
    EXPECT_EQ(joined_text(*row), text);
    // "ffi" of "Office" is one ligature glyph carrying its three characters.
    EXPECT_EQ(row->glyphs[1].text, "ffi");
    EXPECT_EQ(row->glyphs[2].text, "c");
}

TEST(ShapingTest, ArabicAndHebrewRowsAreInVisualOrder) {
    const struct {
        const char* path;
        const char* text;
        const char* script;
        const char* first_letter;
    } cases[] = {
        {testing::kNotoSansArabic, kArabic, "Arab", "\u0645"},
        {testing::kNotoSansHebrew, kHebrew, "Hebr", "\u05e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Bytes& font = font_file(c.path);
        const auto row = shape_text_row(font, c.text);
        ASSERT_TRUE(row) << row.error();
        expect_matches(*row, harfbuzz_row(font, c.text, HB_DIRECTION_RTL, c.script));
        // The first logical character is the rightmost glyph.
        EXPECT_EQ(row->glyphs.back().text, c.first_letter);
        // Visual order means x must not step back. Equal positions are allowed, and 1e-9 absorbs
        // rounding in the summed advances.
        for (std::size_t i = 1; i < row->glyphs.size(); ++i) {
            EXPECT_GE(row->glyphs[i].x + 1e-9, row->glyphs[i - 1].x);
        }
    }
}

TEST(ShapingTest, MixedDirectionsShapeEachRunInVisualOrder) {
    const Bytes& font = font_file(testing::kDejaVuSans);
    // Right-to-left as a whole: the Latin run stands left of the Hebrew.
    const auto row = shape_text_row(font, "\u05e9\u05dc abc");
    ASSERT_TRUE(row);
    std::vector<std::string> texts;
    for (const PositionedGlyph& g : row->glyphs) texts.push_back(g.text);
    // The space lies between a right-to-left and a left-to-right run, so it takes the paragraph's
    // direction and belongs to the Hebrew run, at that run's left edge.
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", " ", "\u05dc", "\u05e9"}));
    const Expected latin = harfbuzz_row(font, "abc", HB_DIRECTION_LTR, "Latn");
    // The Hebrew run is spelled in visual order and shaped left to right; only its total advance
    // is used below.
    const Expected hebrew = harfbuzz_row(font, " \u05dc\u05e9", HB_DIRECTION_LTR, "Hebr");
    EXPECT_DOUBLE_EQ(row->advance, latin.advance + hebrew.advance);
    // Glyph 3 is the space, the first glyph of the second run, so it must start exactly where the
    // Latin run ends.
    EXPECT_DOUBLE_EQ(row->glyphs[3].x, latin.advance);

    // Digits are not strong: the Hebrew makes this row right-to-left too.
    const auto digits = shape_text_row(font, "12 \u05e9");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->glyphs.front().text, "\u05e9");
    // The digits move to the right of the Hebrew letter but keep their own left-to-right order, so
    // "2" comes last.
    EXPECT_EQ(digits->glyphs.back().text, "2");
}

TEST(ShapingTest, CombiningMarkSharesItsBaseCluster) {
    // Unicode has no composed character for x with an acute accent, so the mark stays a glyph of
    // its own and shows that the second glyph of a cluster carries no text.
    const auto row = shape_text_row(font_file(testing::kDejaVuSans), "x\u0301y");
    ASSERT_TRUE(row);
    ASSERT_EQ(row->glyphs.size(), 3u);
    EXPECT_EQ(row->glyphs[0].text, "x\u0301");
    EXPECT_EQ(row->glyphs[1].text, "");
    EXPECT_EQ(row->glyphs[2].text, "y");
}

TEST(ShapingTest, MissingGlyphAndGeometryBudget) {
    const Bytes& font = font_file(testing::kDejaVuSans);
    // U+4E00 is outside the contextual ranges, so the refusal comes from the missing glyph itself
    // and not from the GSUB test.
    EXPECT_EQ(shape_text_row(font, "a\u4e00").error(), kMissingGlyph);
    // 65534 glyphs are exactly the budget and pass; one more is refused.
    EXPECT_TRUE(shape_text_row(font, std::string(65534, 'a')));
    EXPECT_EQ(shape_text_row(font, std::string(65535, 'a')).error(), kGeometryBudget);
    // A missing glyph after the budget is spent is still reported first.
    EXPECT_EQ(shape_text_row(font, std::string(70000, 'a') + "\u05d0 \u4e00").error(),
              kMissingGlyph);
}

TEST(ShapingTest, NeedsShaping) {
    // Several cases sit on the edges of the ranges: U+17FF, U+200F and U+2069 are the last
    // characters of theirs and U+202A the first, while U+2070 and U+1000 lie just past an end. The
    // composed U+00E9 needs no shaping, but "e" with a separate accent does.
    const struct {
        const char* text;
        bool needed;
    } cases[] = {
        {"plain ASCII", false}, {"Latin-1 \u00e9\u00ff", false},
        {"e\u0301", true},      {"\u200f", true},
        {"\u05d0", true},       {"\u0e01", true},
        {"\u17ff", true},       {"\u202a", true},
        {"\u2069", true},       {"\u2070", false},
        {"\u1000", false},
    };
    for (const auto& c : cases) EXPECT_EQ(needs_shaping(c.text), c.needed) << c.text;
}

}  // namespace
}  // namespace ts::fonts
