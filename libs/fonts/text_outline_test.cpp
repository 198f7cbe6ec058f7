/*
 * Checks text_outline_paths against figures obtained apart from it: advances read through
 * FreeType, cap heights read from the raw OS/2 table, and single glyphs from char_glyph_outline.
 * Expected widths are sums of advances in em, so the tests also pin the unit of the result. The
 * cases cover the signature font, a character drawn from the fallback font, one that neither font
 * maps, and the length limit.
 */
#include "fonts/text_outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fonts/builtin_fonts.hpp"
#include "fonts/char_map.hpp"
#include "fonts/freetype_face.hpp"

namespace ts::fonts {
namespace {

// Advance of a character in em, read through FreeType directly.
double advance_em(FontProgram program, char32_t c) {
    const auto face = FreetypeFace::open(program);
    const auto glyph = CharMap::open(program)->glyph(c);
    EXPECT_NE(glyph, 0u);
    return static_cast<double>(*face->advance(glyph)) / face->units_per_em();
}

double cap_height_em(FontProgram program) {
    // Offset 88 of the OS/2 table holds the cap height as a signed 16-bit value in font units;
    // dividing by units per em makes two fonts comparable.
    const auto os2 = *SfntTables(program).data(sfnt_tag("OS/2"));
    return read_i16(os2, 88) / static_cast<double>(SfntTables(program).units_per_em());
}

TEST(TextOutlineTest, DrawsTheNameInTheSignatureFont) {
    const TextOutline outline = text_outline_paths("Tessolan");
    // Eight letters give more than eight contours only if counters, as in "o", come out as
    // contours of their own.
    EXPECT_GT(outline.contours.size(), 8u);
    double width = 0;
    for (const char c : std::string("Tessolan")) width += advance_em(signature_font_program(), c);
    EXPECT_DOUBLE_EQ(outline.width, width);
    // Dancing Script: ascender 920 and descender -280 of 1000 units.
    EXPECT_DOUBLE_EQ(outline.ascent, 0.92);
    EXPECT_DOUBLE_EQ(outline.descent, -0.28);
    for (const Contour& contour : outline.contours) {
        for (const OutlinePoint& p : contour) {
            // Strokes may reach past the advance box, hence half an em of slack on both sides.
            EXPECT_GE(p.x, -0.5);
            EXPECT_LE(p.x, width + 0.5);
        }
    }
}

TEST(TextOutlineTest, CharactersOnlyTheFallbackHasAreScaledAndSlanted) {
    // The signature font has no Greek; Inter has Omega.
    ASSERT_EQ(CharMap::open(signature_font_program())->glyph(U'\u03a9'), 0u);
    const double ratio = std::clamp(
        cap_height_em(signature_font_program()) / cap_height_em(fallback_font_program()), 0.5, 2.0);
    const double a_width = advance_em(signature_font_program(), 'A');

    // The contour count of "A" alone tells where the omega begins in the mixed outline.
    const TextOutline a = text_outline_paths("A");
    const TextOutline mixed = text_outline_paths("A\u03a9");
    const auto omega = char_glyph_outline(fallback_font_program(), U'\u03a9');
    ASSERT_TRUE(omega);
    EXPECT_DOUBLE_EQ(mixed.width, a_width + omega->advance * ratio);
    ASSERT_EQ(mixed.contours.size(), a.contours.size() + omega->contours.size());
    for (std::size_t i = 0; i < omega->contours.size(); ++i) {
        const Contour& drawn = mixed.contours[a.contours.size() + i];
        const Contour& plain = omega->contours[i];
        ASSERT_EQ(drawn.size(), plain.size());
        for (std::size_t k = 0; k < plain.size(); ++k) {
            // The slant comes before the scale and the pen offset last: at ratio 0.9 the point
            // (0.1, 0.7) lands at a_width + (0.1 + 0.147) * 0.9 = a_width + 0.2223.
            EXPECT_NEAR(drawn[k].x, a_width + (plain[k].x + 0.21 * plain[k].y) * ratio, 1e-9);
            EXPECT_NEAR(drawn[k].y, plain[k].y * ratio, 1e-9);
        }
    }
}

TEST(TextOutlineTest, CharactersNeitherFontHasTakeNoRoom) {
    const TextOutline plain = text_outline_paths("AB");
    const TextOutline with_unknown = text_outline_paths("A\u4e00B");
    EXPECT_DOUBLE_EQ(with_unknown.width, plain.width);
    // Equal contours, beyond equal width, show that "B" is not displaced.
    EXPECT_EQ(with_unknown.contours, plain.contours);
}

TEST(TextOutlineTest, AtMost256Characters) {
    const TextOutline longest = text_outline_paths(std::string(256, 'i'));
    EXPECT_FALSE(longest.contours.empty());
    // One character over the limit empties the whole outline; the text is not cut to 256.
    const TextOutline too_long = text_outline_paths(std::string(257, 'i'));
    EXPECT_TRUE(too_long.contours.empty());
    EXPECT_EQ(too_long.width, 0);
    EXPECT_EQ(too_long.ascent, 0);
    // Characters, not bytes, are counted.
    std::string umlauts;
    for (int i = 0; i < 256; ++i) umlauts += "\u00e4";
    EXPECT_FALSE(text_outline_paths(umlauts).contours.empty());
}

}  // namespace
}  // namespace ts::fonts
