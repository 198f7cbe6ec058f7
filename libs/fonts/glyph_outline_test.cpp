/*
 * Tests the pen by itself first, with commands whose flattened points can be worked out by hand,
 * and then whole glyphs. Those come from small fonts built in memory, which place a glyph exactly
 * on or just beyond a limit, and from two real font files that exercise both TrueType and CFF
 * outlines. Many expected points are compared exactly, which works because the chosen values are
 * mostly representable in binary.
 */
#include "fonts/glyph_outline.hpp"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "fonts/font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::TestFont;
using testing::TestGlyph;
using testing::TestPoint;

std::size_t point_count(const GlyphOutline& outline) {
    std::size_t n = 0;
    for (const Contour& c : outline.contours) n += c.size();
    return n;
}

// A font whose glyph 1, mapped from 'A', is the given glyph.
Bytes font_with(const TestGlyph& glyph) {
    // The glyph is appended to those the spec already has, and the cmap entry relies on it landing
    // at index 1.
    TestFont spec;
    spec.glyphs.push_back(glyph);
    spec.cmap = {{'A', 1, 1}};
    return testing::build_font(spec);
}

TEST(OutlinePenTest, TransformsScalesShearsAndShifts) {
    OutlinePen pen;
    pen.scale = 0.5;
    pen.skew = 0.25;
    pen.origin = 10;
    pen.budget = 10;
    pen.move_to(4, 8);
    pen.line_to(0, 0);
    pen.line_to(2, -4);
    pen.close();
    ASSERT_EQ(pen.contours.size(), 1u);
    // The first point is 2 + 1 + 10 = 13 across and 4 up. The last has a negative y, so the skew
    // moves it left: 1 - 0.5 + 10 = 10.5.
    EXPECT_EQ(pen.contours[0], (Contour{{4 * 0.5 + 0.25 * 8 * 0.5 + 10, 4},
                                        {10, 0},
                                        {2 * 0.5 + 0.25 * -4 * 0.5 + 10, -2}}));
    EXPECT_EQ(pen.used, 3u);
    EXPECT_TRUE(pen.current.empty());
}

TEST(OutlinePenTest, FlattensCurvesIntoEightSegments) {
    OutlinePen pen;
    pen.budget = 100;
    pen.move_to(0, 0);
    pen.quad_to(4, 8, 8, 0);
    // One point from move_to plus eight from the curve. Index 0 is the start, so index 4 is t =
    // 4/8.
    ASSERT_EQ(pen.current.size(), 9u);
    // t = 1/2: 1/4 P0 + 1/2 P1 + 1/4 P2.
    EXPECT_EQ(pen.current[4], (OutlinePoint{4, 4}));
    EXPECT_EQ(pen.current[8], (OutlinePoint{8, 0}));
    // Starts at (8, 0), where the quadratic ended, and fills indices 9 to 16. Its midpoint is
    // index 12: x = (8 + 24 + 48 + 16) / 8 = 12 and y = (24 + 24) / 8 = 6.
    pen.curve_to(8, 8, 16, 8, 16, 0);
    ASSERT_EQ(pen.current.size(), 17u);
    // t = 1/2: (P0 + 3 P1 + 3 P2 + P3) / 8.
    EXPECT_EQ(pen.current[12], (OutlinePoint{12, 6}));
    EXPECT_EQ(pen.used, 17u);
}

TEST(OutlinePenTest, CurveOnAnEmptyContourStartsAtTheOrigin) {
    OutlinePen pen;
    pen.origin = 2;
    pen.budget = 100;
    pen.quad_to(2, 8, 2, 0);  // control and end shifted to x = 4
    // Eight points and not nine, since the implied start (2, 0) is not stored. This also moves t =
    // 1/2 to index 3, where x = 0.5 + 2 + 1 = 3.5.
    ASSERT_EQ(pen.current.size(), 8u);
    EXPECT_EQ(pen.current[3], (OutlinePoint{3.5, 4}));  // t = 1/2 from (2, 0)
}

TEST(OutlinePenTest, BudgetRefusesPointsAndSetsOverflow) {
    OutlinePen pen;
    pen.budget = 5;
    pen.move_to(0, 0);
    pen.quad_to(1, 1, 2, 0);  // 4 of its 8 points fit
    EXPECT_TRUE(pen.overflow);
    EXPECT_EQ(pen.used, 5u);
    EXPECT_EQ(pen.current.size(), 5u);

    OutlinePen full;
    full.budget = 1;
    full.move_to(0, 0);
    // The budget is already used up, so the curve is refused before any of its points is computed.
    full.curve_to(1, 1, 2, 2, 3, 3);
    EXPECT_TRUE(full.overflow);
    EXPECT_EQ(full.current.size(), 1u);
    // The pen does not reset the flag itself. Clearing it by hand shows that the next move_to sets
    // it again.
    full.overflow = false;
    full.move_to(5, 5);  // closes the one-point contour, then has no budget
    EXPECT_TRUE(full.overflow);
    EXPECT_TRUE(full.contours.empty());
    EXPECT_TRUE(full.current.empty());
}

TEST(OutlinePenTest, CloseDropsContoursOfFewerThanThreePoints) {
    OutlinePen pen;
    pen.budget = 100;
    pen.move_to(0, 0);
    pen.line_to(1, 0);
    pen.move_to(0, 0);  // closes the two-point contour
    pen.line_to(1, 0);
    pen.line_to(1, 1);
    pen.close();
    // A second close() finds an empty contour and must not add anything.
    pen.close();
    ASSERT_EQ(pen.contours.size(), 1u);
    EXPECT_EQ(pen.contours[0].size(), 3u);
}

TEST(GlyphOutlineTest, ClosingSegmentsCostNoPoints) {
    // A square, and a shape closed by a curve back to its start.
    const TestGlyph glyph{{{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
                           {{0, 0}, {500, 0}, {500, 500}, {0, 500, false}}},
                          1000};
    const auto font = FreetypeFace::open(font_with(glyph));
    ASSERT_TRUE(font);
    const auto outline = glyph_outline(*font, 1, 1.0);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->contours.size(), 2u);
    EXPECT_EQ(outline->contours[0], (Contour{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    // The off-curve fourth point makes the shape end in a curve: three stored on-curve points,
    // then eight for the curve, the last of them back at the start.
    EXPECT_EQ(outline->contours[1].size(), 3u + 8u);
    EXPECT_EQ(outline->contours[1].back(), (OutlinePoint{0, 0}));
    EXPECT_EQ(outline->min, (OutlinePoint{0, 0}));
    EXPECT_EQ(outline->max, (OutlinePoint{1, 1}));
    EXPECT_EQ(outline->advance, 1.0);
}

TEST(GlyphOutlineTest, RealTrueTypeAndCffGlyphsKeepTheirPointCounts) {
    for (const char* path : {testing::kDejaVuSans, testing::kInter}) {
        SCOPED_TRACE(path);
        const Bytes& program = testing::font_file(path);
        const auto font = FreetypeFace::open(program);
        ASSERT_TRUE(font);
        // 'l' is one straight contour in both fonts: as many points as the
        // font's outline, the closing segment adds none.
        const FT_UInt glyph = FT_Get_Char_Index(font->get(), 'l');
        ASSERT_EQ(FT_Load_Glyph(font->get(), glyph, FT_LOAD_NO_SCALE), 0);
        // Copied out before glyph_outline() runs, because that call loads into the same glyph
        // slot.
        const auto expected_points = static_cast<std::size_t>(font->get()->glyph->outline.n_points);
        const auto outline = glyph_outline(*font, glyph, 0.25);
        ASSERT_TRUE(outline);
        ASSERT_EQ(outline->contours.size(), 1u);
        EXPECT_EQ(outline->contours[0].size(), expected_points);
        // 'O' has two contours within the em box.
        const auto o = char_glyph_outline(program, 'O');
        ASSERT_TRUE(o);
        EXPECT_EQ(o->contours.size(), 2u);
        EXPECT_GT(o->max.y, 0.5);
        EXPECT_LT(o->max.y, 1.0);
        EXPECT_GT(o->advance, 0.5);
        EXPECT_LT(o->advance, 1.0);
    }
}

TEST(GlyphOutlineTest, PointAndContourBudgets) {
    // The result owns its points, so it can be returned although the font bytes and the face end
    // with the lambda.
    const auto outline_of = [](const TestGlyph& glyph) {
        const Bytes program = font_with(glyph);
        const auto font = FreetypeFace::open(program);
        EXPECT_TRUE(font);
        return glyph_outline(*font, 1, 0.5);
    };
    const auto exact = outline_of({{testing::polygon(4096)}});
    ASSERT_TRUE(exact);
    EXPECT_EQ(point_count(*exact), 4096u);
    // One point above the budget fails the whole glyph; no shortened outline is returned.
    EXPECT_EQ(outline_of({{testing::polygon(4097)}}).error(), GlyphOutlineError::TooComplex);

    TestGlyph many;
    // 256 triangles need only 768 points, far below the point budget, so the contour limit alone
    // decides this case and the next.
    many.contours.assign(256, {{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(outline_of(many)->contours.size(), 256u);
    many.contours.push_back({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(outline_of(many).error(), GlyphOutlineError::TooComplex);
}

TEST(GlyphOutlineTest, TwoPointContourIsDroppedAndBoxLiesOnTheBaseline) {
    // The line's two points are drawn but dropped on closing, which leaves a glyph that exists and
    // has no contours. That is a valid outline, unlike the glyph index past the end of the font
    // below.
    const Bytes program = font_with({{{{0, 0}, {100, 100}}}, 700});
    const auto font = FreetypeFace::open(program);
    const auto outline = glyph_outline(*font, 1, 0.7);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->contours.empty());
    EXPECT_EQ(outline->min, (OutlinePoint{0, 0}));
    EXPECT_EQ(outline->max, (OutlinePoint{0.7, 0}));
    EXPECT_EQ(glyph_outline(*font, 2, 0.5).error(), GlyphOutlineError::Missing);
}

TEST(GlyphOutlineTest, CharGlyphOutlineChecksMappingAndAdvance) {
    const std::vector<TestPoint> triangle{{0, 0}, {100, 0}, {0, 100}};
    TestFont spec;
    spec.glyphs = {TestGlyph{},
                   {{triangle}, 2000},  // 'A': exactly 2 em
                   {{triangle}, 2001},  // 'B': wider than 2 em
                   {{}, 0},             // ' ' without advance
                   {{}, 250},           // U+00A0 with an advance
                   {{triangle}, 500}};  // U+F043 in a symbol map
    // Each entry gives a first character, a count and a first glyph, so 'A' and 'B' map to glyphs
    // 1 and 2. 'C' is mapped explicitly to glyph 0 and 'Z' is not mapped at all; both must come
    // out as Missing.
    spec.cmap = {{'A', 2, 1}, {' ', 1, 3}, {0xA0, 1, 4}, {'C', 1, 0}};
    const Bytes font = testing::build_font(spec);

    const auto a = char_glyph_outline(font, 'A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->advance, 2.0);
    EXPECT_EQ(a->contours.size(), 1u);
    EXPECT_EQ(char_glyph_outline(font, 'B').error(), GlyphOutlineError::Missing);
    EXPECT_EQ(char_glyph_outline(font, ' ').error(), GlyphOutlineError::Missing);
    // An empty glyph is accepted as long as its advance is usable: 250 of 1000 units give a box
    // from (0, 0) to (0.25, 0).
    const auto nbsp = char_glyph_outline(font, 0xA0);
    ASSERT_TRUE(nbsp);
    EXPECT_TRUE(nbsp->contours.empty());
    EXPECT_EQ(nbsp->max, (OutlinePoint{0.25, 0}));
    EXPECT_EQ(char_glyph_outline(font, 'C').error(), GlyphOutlineError::Missing);
    EXPECT_EQ(char_glyph_outline(font, 'Z').error(), GlyphOutlineError::Missing);
    // An sfnt header takes 12 bytes, so 11 bytes cut it short by one.
    EXPECT_EQ(char_glyph_outline(Bytes(font.begin(), font.begin() + 11), 'A').error(),
              GlyphOutlineError::Missing);
    EXPECT_EQ(char_glyph_outline(testing::SfntEditor(font).remove("cmap").build(), 'A').error(),
              GlyphOutlineError::Missing);

    // The map holds only 0xF043, that is 0xF000 + 0x43, yet the lookup of plain 'C' (0x43) has to
    // find it.
    spec.cmap = {{0xF043, 1, 5}};
    spec.cmap_encoding = 0;
    const Bytes symbol = testing::build_font(spec);
    const auto c = char_glyph_outline(symbol, 'C');
    ASSERT_TRUE(c);
    EXPECT_EQ(c->advance, 0.5);
}

}  // namespace
}  // namespace ts::fonts
