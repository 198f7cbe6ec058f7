/*
 * Tests character queries, shaping and outlines with the built-in fonts and with fonts passed in.
 * Expected glyph ids are not written down: a helper runs HarfBuzz directly on the same font, so
 * the tests compare two routes to one result and do not depend on the font's numbering. A small
 * constructed font supplies advances and point counts right at the limits.
 */
#include "fonts/script_fonts.hpp"

#include <gtest/gtest.h>
#include <hb.h>

#include "fonts/font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::font_file;

TEST(ScriptFontsTest, BuiltInArabicAndHebrewFacesButNoThai) {
    // Just the sizes are compared, which ties the embedded data to the font file the tests read.
    EXPECT_EQ(builtin_script_font(ScriptFont::Arabic)->size(),
              font_file(testing::kNotoSansArabic).size());
    EXPECT_EQ(builtin_script_font(ScriptFont::Hebrew)->size(),
              font_file(testing::kNotoSansHebrew).size());
    EXPECT_TRUE(arabic_font_has_glyph(U'\u0627'));
    // Hebrew alef is absent here but found by the Hebrew query below, which shows that each query
    // uses its own script's map.
    EXPECT_FALSE(arabic_font_has_glyph(U'\u05d0'));
    EXPECT_TRUE(hebrew_font_has_glyph(U'\u05d0'));
    EXPECT_TRUE(shape_with_script_font("\u05e9\u05dc\u05d5\u05dd", true, ScriptFont::Hebrew));
    EXPECT_TRUE(script_font_glyph(ScriptFont::Arabic, 1));

    EXPECT_FALSE(builtin_script_font(ScriptFont::Thai));
    // The absent font is reported before any shaping, so the error is `NoFont` and not
    // `MissingGlyph`.
    EXPECT_EQ(shape_with_script_font("\u0e01", false, ScriptFont::Thai).error(),
              ScriptFontError::NoFont);
    EXPECT_EQ(script_font_glyph(ScriptFont::Thai, 1).error(), ScriptFontError::NoFont);
    EXPECT_FALSE(thai_font_has_glyph(U'\u0e01'));
}

TEST(ScriptFontsTest, GlyphTestOfAGivenFont) {
    const Bytes& arabic = font_file(testing::kNotoSansArabic);
    EXPECT_TRUE(script_font_has_glyph(arabic, U'\u0628'));
    EXPECT_FALSE(script_font_has_glyph(arabic, U'\u05d0'));
    EXPECT_FALSE(script_font_has_glyph(std::nullopt, U'\u0628'));
    // An sfnt header takes 12 bytes, so 11 cannot be a font and are treated like no font at all.
    EXPECT_FALSE(script_font_has_glyph(Bytes(11), U'\u0628'));
}

// HarfBuzz's glyphs and clusters for the text with the script font's settings.
std::vector<std::pair<std::uint32_t, std::uint32_t>> harfbuzz_clusters(const Bytes& font,
                                                                       std::string_view text,
                                                                       const char* script,
                                                                       bool characters) {
    // The blob borrows the font's bytes, so `font` must outlive it; here it is destroyed before
    // the function returns.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font.data()),
                                     static_cast<unsigned>(font.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* hb_font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
    // The direction is fixed, so this helper suits just the right-to-left texts of these tests.
    hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb_buffer_set_script(buffer, hb_script_from_string(script, -1));
    // By default HarfBuzz merges a mark into the cluster of its base letter; this level leaves
    // characters separate, matching what the shaping code asks for with Arabic.
    if (characters) hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_shape(hb_font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    // After shaping, `codepoint` holds a glyph id, no longer a character, and `cluster` is a byte
    // offset into the UTF-8 text. The array belongs to the buffer, so it is copied out before the
    // buffer is destroyed.
    for (unsigned i = 0; i < count; ++i) out.emplace_back(info[i].codepoint, info[i].cluster);
    hb_buffer_destroy(buffer);
    hb_font_destroy(hb_font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

TEST(ScriptFontsTest, ArabicKeepsEveryCharacterItsOwnCluster) {
    const Bytes& font = font_file(testing::kNotoSansArabic);
    // Beh, alef, lam, lam-alef ligature.
    const std::string text = "\u0628\u0627\u0644\u0644\u0627";
    const auto clusters = shape_with_script_font(font, text, true, ScriptFont::Arabic);
    ASSERT_TRUE(clusters);
    const auto expected = harfbuzz_clusters(font, text, "Arab", true);
    std::vector<std::uint32_t> glyphs;
    std::string joined;
    for (const ShapedCluster& cluster : *clusters) {
        EXPECT_EQ(cluster.script, ScriptFont::Arabic);
        EXPECT_GT(cluster.advance, 0);
        // Positions count from the start of their own cluster, so the first glyph sits at 0
        // however far along the line the cluster is.
        EXPECT_EQ(cluster.glyphs.front().x, 0);
        for (const ClusterGlyph& g : cluster.glyphs) glyphs.push_back(g.glyph);
        joined.insert(0, cluster.text);  // clusters come right to left
    }
    // The sizes must agree first, since the loop below indexes both lists.
    ASSERT_EQ(glyphs.size(), expected.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(glyphs[i], expected[i].first);
    // Equality shows that the text slices cover the input with no gap and no overlap, even where
    // letters form a ligature.
    EXPECT_EQ(joined, text);
    // The first cluster in visual order is the last letter.
    EXPECT_EQ(clusters->back().text, "\u0628");
}

TEST(ScriptFontsTest, HebrewMarksJoinTheirLetter) {
    const Bytes& font = font_file(testing::kNotoSansHebrew);
    // Shin with a point, then lamed.
    const std::string text = "\u05e9\u05c1\u05dc";
    const auto clusters = shape_with_script_font(font, text, true, ScriptFont::Hebrew);
    ASSERT_TRUE(clusters);
    // Three characters of two bytes each give two clusters: lamed at offset 4 comes first in
    // visual order, then shin with its point, sharing offset 0.
    ASSERT_EQ(clusters->size(), 2u);
    EXPECT_EQ((*clusters)[0].text, "\u05dc");
    EXPECT_EQ((*clusters)[1].text, "\u05e9\u05c1");
    std::size_t glyph_count = 0;
    for (const ShapedCluster& c : *clusters) glyph_count += c.glyphs.size();
    // A font may draw the letter and its point as one glyph or two, so the count is taken from
    // HarfBuzz instead of being fixed.
    EXPECT_EQ(glyph_count, harfbuzz_clusters(font, text, "Hebr", false).size());
    // The font has alef but not the Chinese character, and that one glyph 0 fails the whole text.
    EXPECT_EQ(shape_with_script_font(font, "\u05d0\u4e00", true, ScriptFont::Hebrew).error(),
              ScriptFontError::MissingGlyph);
}

TEST(ScriptFontsTest, GlyphOutlinesOfAGivenFont) {
    const Bytes& font = font_file(testing::kNotoSansHebrew);
    const std::uint16_t glyph_count = *SfntTables(font).maxp_glyph_count();
    const auto outline = script_font_glyph(font, 1);
    ASSERT_TRUE(outline);
    EXPECT_GE(outline->advance, 0);
    EXPECT_LE(outline->advance, 8);
    // The count itself is the first invalid id; the last valid one, count - 1, is tried next.
    EXPECT_EQ(script_font_glyph(font, glyph_count).error(), ScriptFontError::MissingGlyph);
    EXPECT_TRUE(script_font_glyph(font, glyph_count - 1u));
    // With no `maxp` table the count reads as 0, so even glyph 1, valid a moment ago, is refused.
    EXPECT_EQ(script_font_glyph(testing::SfntEditor(font).remove("maxp").build(), 1).error(),
              ScriptFontError::MissingGlyph);

    // An advance of 8 em is the most; a glyph over the point budget is too complex.
    testing::TestFont spec;
    // At 1000 units per em, glyph 1 has an advance of exactly 8 em and glyph 2 one of 8.001. Glyph
    // 3 has a harmless 0.5 em, so it passes the advance check and fails at its outline.
    spec.glyphs = {testing::TestGlyph{}, {{}, 8000}, {{}, 8001}, {{testing::polygon(4097)}, 500}};
    spec.cmap = {{'A', 1, 1}};
    const Bytes test_font = testing::build_font(spec);
    const auto widest = script_font_glyph(test_font, 1);
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->advance, 8.0);
    // A glyph with no contours is a success, as a space would be, not a missing glyph.
    EXPECT_TRUE(widest->contours.empty());
    EXPECT_EQ(script_font_glyph(test_font, 2).error(), ScriptFontError::MissingGlyph);
    EXPECT_EQ(script_font_glyph(test_font, 3).error(), ScriptFontError::TooComplex);
}

}  // namespace
}  // namespace ts::fonts
