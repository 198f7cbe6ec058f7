/*
 * Runs hand-made glyphs through a text device and checks the text, corners, boxes and replacement
 * records that come out, along with the advance rules, the debug output and the glyph storage kept
 * per thread. A typical test builds a device, opens and closes marked content around calls to show
 * or capture_glyph, then calls finish, which also closes a span left open. Expected places are in
 * page space: a glyph's matrix scales and places it in PDF space, and kFlipToDevice then turns y
 * into 100 - y. Device state such as the nesting depth and an open exclusion or span carries over
 * from call to call, so the order of the calls within a test is part of what is checked.
 */
#include "text/text_device.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "text/testing/glyph_fixtures.hpp"
#include "text/text_debug.hpp"

namespace ts::text {
namespace {

using fixtures::FakeGlyph;

// A page 100 units tall, PDF's y axis turned downward.
const Matrix kFlipToDevice{1, 0, 0, -1, 0, 100};

// The default advance of 500 is half an em: under the usual scale of 0.01 such a glyph is 5 units
// wide. Passing std::nullopt makes a glyph without Unicode, which the device treats differently
// from one whose text is empty.
FakeGlyph glyph(std::optional<std::string> text, double advance = 500) {
    FakeGlyph g;
    g.text = std::move(text);
    g.adv = advance;
    return g;
}

// Shows a glyph of the given text at (x, y) in PDF space, 10 units tall.
void show(TextDevice& device, std::optional<std::string> text, double x, double y,
          DrawMode mode = DrawMode::Fill, Matrix size = {0.01, 0, 0, 0.01, 0, 0}) {
    // The position overwrites whatever translation `size` came with. A test that needs a whole
    // matrix of its own calls capture_glyph directly.
    size.e = x;
    size.f = y;
    device.capture_glyph(glyph(std::move(text)), kFlipToDevice, size, mode);
}

// The bar after each text keeps the glyph boundaries visible: one glyph "ab" gives "ab|", two
// glyphs give "a|b|", and a glyph with empty text still leaves a bar.
std::string texts(const std::vector<TextGlyph>& glyphs) {
    std::string out;
    for (const auto& g : glyphs) out += g.text + "|";
    return out;
}

// With the scale of 0.01, the box reaches from 2 below the baseline to 8 above it. A baseline at
// 50 therefore spans 48 to 58 in PDF space, which the flip turns into 52 and 42 on the page. The
// advance of 500 adds 5 to x, from 10 to 15.
TEST(TextDevice, HorizontalGlyphBoxRunsFromDescentToAscent) {
    TextDevice device({});
    show(device, "A", 10, 50);
    const auto captured = device.finish();
    ASSERT_EQ(captured.glyphs.size(), 1u);
    const TextGlyph& g = captured.glyphs[0];
    // The box is least x, least y, greatest x, greatest y. As y grows downward on the page, the
    // ascent edge at 42 comes before the descent edge at 52.
    EXPECT_EQ(g.bbox, (std::array<float, 4>{10, 42, 15, 52}));
    EXPECT_EQ(g.quad[0], (TextPoint{10, 52}));  // descent, start
    EXPECT_EQ(g.quad[1], (TextPoint{15, 52}));  // descent, end
    EXPECT_EQ(g.quad[2], (TextPoint{15, 42}));
    EXPECT_EQ(g.quad[3], (TextPoint{10, 42}));
    EXPECT_EQ(g.orientation, 0u);
    EXPECT_EQ(g.direction, (Vec2{1, 0}));
    EXPECT_EQ(g.direction32, (TextPoint{1, 0}));
}

TEST(TextDevice, VerticalGlyphRunsDownTheColumn) {
    TextDevice device({});
    FakeGlyph g = glyph("\u4e00", 1000);
    g.vert = true;
    // The writing direction changes the order of the corners, not the box: the advance of 1000
    // still runs along x, from 50 to 60. Ascent and descent lie at 88 and 78 in PDF space, thus 12
    // and 22 on the page. The quad starts at the ascent, so its first side, from corner 0 to
    // corner 1, points down the column.
    device.capture_glyph(g, kFlipToDevice, {0.01, 0, 0, 0.01, 50, 80}, DrawMode::Fill);
    const auto captured = device.finish();
    ASSERT_EQ(captured.glyphs.size(), 1u);
    const TextGlyph& v = captured.glyphs[0];
    EXPECT_EQ(v.orientation, 1u);  // downward on the page
    EXPECT_EQ(v.direction, (Vec2{0, 1}));
    EXPECT_EQ(v.quad[0], (TextPoint{50, 12}));
    EXPECT_EQ(v.quad[1], (TextPoint{50, 22}));
    EXPECT_EQ(v.bbox, (std::array<float, 4>{50, 12, 60, 22}));
}

// The corners are the glyph box (0 or the advance along x, -200 or 800
// along y) mapped by concat(glyph_transform, transform) multiplied out in
// full, in doubles, then rounded: checked bit for bit on turned, skewed,
// mirrored and far-off frames, across and down the page, so that a mix-up
// of the two coordinates or of the corners' order shows; the box is the
// corners' least and greatest, of equal ones the first.
TEST(TextDevice, CornersAreTheGlyphBoxMappedInFull) {
    struct Case {
        const char* name;
        Matrix transform;
        Matrix glyph_transform;
        bool vertical;
        double advance;
    };
    // The cosine and sine of 30 degrees, for the turned frames. Unequal values make a swap of the
    // two, or of x and y, visible.
    const double c30 = std::cos(0.5235987755982988), s30 = std::sin(0.5235987755982988);
    const Case cases[] = {
        {"upright", kFlipToDevice, {0.012, 0, 0, 0.012, 17.3, 61.7}, false, 556},
        {"turned",
         {c30, s30, -s30, c30, 3.1, 797.9},
         {0.0113, 0, 0, 0.0113, 41.9, -7.3},
         false,
         611},
        {"skewed",
         {1, 0.21, 0.37, -1, 12.5, 844.25},
         {0.009, 0.0017, -0.0023, 0.011, 7.7, 3.3},
         false,
         278},
        {"mirrored", {-1, 0, 0, -1, 612, 792}, {0.01, 0, 0, 0.01, 123.456, 654.321}, false, 722},
        {"far off",
         {0.5, -0.25, 0.125, 0.75, 1e6 + 0.1, -2e5 - 0.3},
         {0.02, 0, 0, 0.02, 99, 1},
         false,
         500},
        // Corners on x = 0 of either sign: the box keeps the first corner's.
        {"signed zeros", {-1, 0, 0, 1, -0.0, 300}, {0.01, 0, 0, 0.01, 0, -0.0}, false, 500},
        {"column", kFlipToDevice, {0.01, 0, 0, 0.01, 50.5, 80.25}, true, 1000},
        {"turned column",
         {c30, -s30, s30, c30, 300, 400},
         {0.0125, 0, 0, 0.0125, 9.1, 2.2},
         true,
         880},
    };
    for (const Case& c : cases) {
        TextDevice device({});
        FakeGlyph g = glyph("x", c.advance);
        g.vert = c.vertical;
        device.capture_glyph(g, c.transform, c.glyph_transform, DrawMode::Fill);
        const auto captured = device.finish();
        ASSERT_EQ(captured.glyphs.size(), 1u) << c.name;
        const TextGlyph& got = captured.glyphs[0];

        // The glyph transform applies first and the page transform second; the other order would
        // misplace every frame whose parts do not commute.
        const Matrix m = concat(c.glyph_transform, c.transform);
        const auto corner = [&](double x, double y) {
            // The sum runs x product, y product, translation, and is rounded to float only at the
            // end. Floating-point addition depends on its order, so a regrouped sum could differ
            // in the last bit and fail the comparison below.
            return TextPoint{static_cast<float>(m.a * x + m.c * y + m.e),
                             static_cast<float>(m.b * x + m.d * y + m.f)};
        };
        const double a = c.advance;
        const std::array<TextPoint, 4> want =
            c.vertical
                ? std::array{corner(0, 800), corner(0, -200), corner(a, -200), corner(a, 800)}
                : std::array{corner(0, -200), corner(a, -200), corner(a, 800), corner(0, 800)};
        // Starting from the first corner and keeping the running value as the first argument
        // matters for zeros: std::min and std::max return their first argument when both compare
        // equal, so of -0.0 and 0.0 the earlier corner's sign stays.
        std::array<float, 4> box{want[0].x, want[0].y, want[0].x, want[0].y};
        for (const TextPoint& p : want) {
            box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x),
                   std::max(box[3], p.y)};
        }
        // Bits are compared because 0.0 == -0.0 holds for floats, which would hide a wrong sign.
        // The loop serves both the four corners and the four edges of the box.
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.quad[k].x),
                      std::bit_cast<std::uint32_t>(want[k].x))
                << c.name << " corner " << k;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.quad[k].y),
                      std::bit_cast<std::uint32_t>(want[k].y))
                << c.name << " corner " << k;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.bbox[k]),
                      std::bit_cast<std::uint32_t>(box[k]))
                << c.name << " box edge " << k;
        }
    }
}

// Each glyph's text goes into its record byte for byte, whatever its
// length: one byte, a character of two, three or four, a ligature's
// several, and one too long to be kept inside the string itself.
TEST(TextDevice, GlyphTextsOfEveryLengthAreKept) {
    const std::string texts_in[] = {"A",          "\u00e9", "\u4e00",
                                    "\U0001F600", "ffi",    "a ligature standing for many letters"};
    TextDevice device({});
    double x = 10;
    for (const std::string& t : texts_in) show(device, t, x += 10, 50);
    const auto captured = device.finish();
    // This has to stop the test on a mismatch: the loop below indexes texts_in by the captured
    // glyph's position, and a surplus glyph would read past the array.
    ASSERT_EQ(captured.glyphs.size(), std::size(texts_in));
    for (std::size_t i = 0; i < captured.glyphs.size(); ++i)
        EXPECT_EQ(captured.glyphs[i].text, texts_in[i]) << i;
}

TEST(TextDevice, OrientationFollowsTheQuarterOfTheDirection) {
    struct Case {
        Matrix glyph_transform;
        std::uint64_t orientation;
    };
    // The direction is the image of the glyph's x axis after the flip. For the second case (0,
    // -0.01) becomes (0, 0.01), downward, hence 1. In the last, (0.01, 0.01) becomes (0.01,
    // -0.01), a tie between the axes that counts as horizontal, hence 0.
    const Case cases[] = {
        {{0.01, 0, 0, 0.01, 50, 50}, 0},
        {{0, -0.01, 0.01, 0, 50, 50}, 1},        // turned clockwise on the page
        {{-0.01, 0, 0, -0.01, 50, 50}, 2},       // upside down
        {{0, 0.01, -0.01, 0, 50, 50}, 3},        // reading upward
        {{0.01, 0.01, -0.01, 0.01, 50, 50}, 0},  // 45 degrees: |dx| == |dy|
    };
    for (const Case& c : cases) {
        TextDevice device({});
        device.capture_glyph(glyph("x"), kFlipToDevice, c.glyph_transform, DrawMode::Fill);
        const auto captured = device.finish();
        ASSERT_EQ(captured.glyphs.size(), 1u);
        EXPECT_EQ(captured.glyphs[0].orientation, c.orientation);
    }
}

// The glyphs fail at different steps of the capture: first those with no Unicode or nothing to
// show, before any geometry, then the one above the size limit and those with a corner that is not
// finite. All go through one device, so the final list also shows that a dropped glyph does not
// disturb the next.
TEST(TextDevice, DropsWhatCannotBeRead) {
    TextDevice device({});
    show(device, std::nullopt, 10, 50);                // no Unicode
    show(device, std::string("\x01\x7f", 2), 20, 50);  // control characters only
    show(device, "", 25, 50);
    device.capture_glyph(glyph("tall"), kFlipToDevice, {0.01, 0, 0, 20, 30, 50},
                         DrawMode::Fill);  // 20000 tall
    // The matrix itself is finite, but 1e308 times the advance of 500 overflows to infinity, so
    // the check has to look at the computed corners.
    device.capture_glyph(glyph("inf"), kFlipToDevice, {1e308, 0, 0, 1e308, 30, 50}, DrawMode::Fill);
    show(device, "nan", std::nan(""), 50);
    show(device, "-inf", 10, -HUGE_VAL);
    // At 1e300 the width of 5 is lost in rounding, so both x edges coincide and the glyph does not
    // count as too large.
    show(device, "far", 1e300, 50);  // finite corners, however far out, are kept
    show(device, "ok", 40, 50);
    EXPECT_EQ(texts(device.finish().glyphs), "far|ok|");
}

TEST(TextDevice, AdvanceRules) {
    // 0.5 times 1000. The next line has the same width and still gives 600, so there the code
    // alone decides.
    EXPECT_EQ(type3_advance(65, 0.5f), 500);
    EXPECT_EQ(type3_advance(300, 0.5f), 600);  // codes from 256
    EXPECT_EQ(type3_advance(65, 0.0f), 600);
    EXPECT_EQ(type3_advance(65, -1.0f), 600);
    EXPECT_EQ(outline_advance_fallback(800), 800);
    EXPECT_EQ(outline_advance_fallback(300), 500);
    // NaN is not above 500, so it takes the fallback like a box that is too narrow.
    EXPECT_EQ(outline_advance_fallback(std::nan("")), 500);
}

TEST(TextDevice, InvisibleTextIsLeftOutOnlyWithImageTextExclusion) {
    for (bool exclude : {false, true}) {
        TextExclusions exclusions;
        exclusions.exclude_image_text = exclude;
        TextDevice device(std::move(exclusions));
        show(device, "a", 10, 50, DrawMode::Invisible);
        show(device, "b", 20, 50, DrawMode::Stroke);
        EXPECT_EQ(texts(device.finish().glyphs), exclude ? "b|" : "a|b|");
    }
}

// "Table" opens the exclusion at depth 1. "TD" raises the depth to 2 without a new exclusion, and
// its end, at depth 2, leaves the exclusion open, so "c" is dropped as well; only the end at depth
// 1 lifts it.
TEST(TextDevice, ExclusionCoversNestedContentUpToItsOwnEnd) {
    TextExclusions exclusions;
    exclusions.exclude_tables = true;
    exclusions.excluded_mcids = {7};
    TextDevice device(std::move(exclusions));
    show(device, "a", 10, 50);
    device.begin_marked_content("Table", std::nullopt);
    device.begin_marked_content("TD", std::nullopt);
    show(device, "b", 20, 50);
    device.end_marked_content();
    show(device, "c", 30, 50);  // still inside the table
    device.end_marked_content();
    show(device, "d", 40, 50);
    device.begin_marked_content("Artifact", std::nullopt);  // not an excluded tag
    show(device, "e", 50, 50);
    device.end_marked_content();
    // The tag "P" is not excluded here; the MCID 7 alone is enough.
    device.begin_marked_content("P", 7u);
    show(device, "f", 60, 50);
    device.end_marked_content();
    // The depth is unsigned, so an unguarded decrement at 0 would wrap to the largest value, from
    // which begin_marked_content no longer counts up.
    device.end_marked_content();  // unbalanced: depth stays at 0
    show(device, "g", 70, 50);
    EXPECT_EQ(texts(device.finish().glyphs), "a|d|e|g|");
}

TEST(TextDevice, TagExclusionsNeedTheirOption) {
    struct Case {
        const char* tag;
        bool tables, code, image;
        bool kept;
    };
    // The kept "TH", "Code" and "Figure" rows switch on the other two options and leave out the
    // tag's own, which shows that no option reaches another's tags.
    const Case cases[] = {
        {"TH", true, false, false, false},     {"TH", false, true, true, true},
        {"Code", false, true, false, false},   {"Code", true, false, true, true},
        {"Figure", false, false, true, false}, {"Figure", true, true, false, true},
        {"table", true, true, true, true},  // tags compare byte for byte
    };
    for (const Case& c : cases) {
        TextExclusions exclusions;
        exclusions.exclude_tables = c.tables;
        exclusions.exclude_code = c.code;
        exclusions.exclude_image_text = c.image;
        TextDevice device(std::move(exclusions));
        device.begin_marked_content(c.tag, std::nullopt);
        show(device, "x", 10, 50);
        device.end_marked_content();
        EXPECT_EQ(device.finish().glyphs.size(), c.kept ? 1u : 0u) << c.tag;
    }
}

TEST(TextDevice, ReplacementSpanOnOneLineBecomesOneGlyph) {
    TextDevice device({});
    device.begin_marked_content("Span", std::nullopt);
    device.begin_replacement_text("fi");
    // Outside a span this glyph would be dropped. Inside one it is kept with empty text, because
    // its box still counts: 10 to 15 here joined with 15 to 20 gives the merged box's 10 to 20.
    show(device, std::nullopt, 10, 50);  // a ligature glyph without Unicode
    show(device, "x", 15, 50);
    // The span opened at depth 1, and this end arrives at depth 1, which is what closes it and
    // merges its glyphs.
    device.end_marked_content();
    const auto captured = device.finish();
    ASSERT_EQ(captured.glyphs.size(), 1u);
    EXPECT_EQ(captured.glyphs[0].text, "fi");
    EXPECT_EQ(captured.glyphs[0].bbox, (std::array<float, 4>{10, 42, 20, 52}));
    EXPECT_EQ(captured.glyphs[0].quad[0], (TextPoint{10, 52}));
    ASSERT_EQ(captured.replacements.size(), 1u);
    const TextReplacement& r = captured.replacements[0];
    EXPECT_TRUE(r.included);
    EXPECT_EQ(r.glyph_index, 0u);
    EXPECT_EQ(r.text, "fi");
    ASSERT_EQ(r.source_glyphs.size(), 1u);  // the glyph without text is no source
    EXPECT_EQ(r.source_glyphs[0].text, "x");
}

TEST(TextDevice, ReplacementSpanThatDoesNotLieOnOneLineKeepsItsGlyphs) {
    const Matrix turned{0.0099, 0.0014, -0.0014, 0.0099, 15, 50};       // about 8.0 degrees
    const Matrix turned_more{0.0098, 0.0017, -0.0017, 0.0098, 15, 50};  // about 9.8 degrees
    struct Case {
        Matrix second;
        bool merged;
    };
    // The pairs lie on either side of the two limits. For the heights, the first glyph spans 48 to
    // 58 in PDF space. A second at 61 spans 59 to 69, together 21 units or 2.1 heights; at 59 it
    // spans 57 to 67, together 19 units or 1.9.
    const Case cases[] = {
        {turned, true},
        {turned_more, false},
        {{0.01, 0, 0, 0.01, 15, 61}, false},  // together 2.1 heights tall
        {{0.01, 0, 0, 0.01, 15, 59}, true},   // together 1.9 heights tall
    };
    for (const Case& c : cases) {
        TextDevice device({});
        device.begin_marked_content("Span", std::nullopt);
        device.begin_replacement_text("R");
        show(device, "a", 10, 50);
        device.capture_glyph(glyph("b"), kFlipToDevice, c.second, DrawMode::Fill);
        device.end_marked_content();
        const auto captured = device.finish();
        EXPECT_EQ(texts(captured.glyphs), c.merged ? "R|" : "a|b|");
        // A span that is not merged leaves no replacement record either, so its text does not show
        // up beside the glyphs it failed to replace.
        EXPECT_EQ(captured.replacements.size(), c.merged ? 1u : 0u);
    }
}

// The span's own glyph "a" does not come back when the replacement shows nothing: the glyph list
// stays empty and the record says so with included unset. A space does count as text and yields a
// glyph.
TEST(TextDevice, BlankReplacementTextAddsNoGlyph) {
    struct Case {
        std::string text;
        bool included;
    };
    for (const Case& c : {Case{"", false}, Case{"\x01", false}, Case{" ", true}}) {
        TextDevice device({});
        device.begin_marked_content("Span", std::nullopt);
        device.begin_replacement_text(c.text);
        show(device, "a", 10, 50);
        device.end_marked_content();
        const auto captured = device.finish();
        ASSERT_EQ(captured.replacements.size(), 1u);
        EXPECT_EQ(captured.replacements[0].included, c.included);
        EXPECT_EQ(captured.glyphs.size(), c.included ? 1u : 0u);
    }
}

TEST(TextDevice, ReplacementTextIsDecodedAsAPdfTextString) {
    TextDevice device({});
    device.begin_marked_content("Span", std::nullopt);
    // The bytes FE FF mark UTF-16 in big-endian order, and 00 E9 is then U+00E9, which comes out
    // as two bytes of UTF-8. The explicit length of 4 is needed because the zero byte would
    // otherwise end the string early.
    device.begin_replacement_text(std::string("\xFE\xFF\x00\xE9", 4));
    show(device, "e", 10, 50);
    device.end_marked_content();
    EXPECT_EQ(texts(device.finish().glyphs), "\u00e9|");
}

TEST(TextDevice, SpansDoNotNest) {
    TextDevice device({});
    device.begin_marked_content("Span", std::nullopt);
    device.begin_replacement_text("outer");
    show(device, "a", 10, 50);
    device.begin_marked_content("Span", std::nullopt);
    // The outer span is open, so this text is ignored. The end that follows comes at depth 2, not
    // at the outer span's depth 1, so the span stays open and "c" still joins it.
    device.begin_replacement_text("inner");
    show(device, "b", 15, 50);
    device.end_marked_content();
    show(device, "c", 20, 50);
    device.end_marked_content();
    EXPECT_EQ(texts(device.finish().glyphs), "outer|");
}

TEST(TextDevice, SpanLeftOpenIsClosedByFinish) {
    TextDevice device({});
    device.begin_marked_content("Span", std::nullopt);
    device.begin_replacement_text("open");
    show(device, "a", 10, 50);
    EXPECT_EQ(texts(device.finish().glyphs), "open|");
}

// The span opens at depth 1 and the exclusion at depth 2, through the MCID, as tables are not
// excluded. "a" is not stored but marks the span as having seen excluded content; the end at depth
// 2 lifts the exclusion alone, so "b" is stored in the same span.
TEST(TextDevice, SpanMixingExcludedAndCapturedContentIsFlagged) {
    const auto run = [](bool with_captured) {
        TextExclusions exclusions;
        exclusions.excluded_mcids = {3};
        TextDevice device(std::move(exclusions));
        device.begin_marked_content("Span", std::nullopt);
        device.begin_replacement_text("R");
        device.begin_marked_content("TD", 3u);
        show(device, "a", 10, 50);
        device.end_marked_content();
        if (with_captured) show(device, "b", 15, 50);
        device.end_marked_content();
        return device.finish();
    };
    // A mixed span yields neither the replacement nor its captured glyph "b", and the flag is how
    // the caller learns of it. Without "b" the whole span was excluded, which is no conflict.
    const auto mixed = run(true);
    EXPECT_TRUE(mixed.mixed_span);
    EXPECT_TRUE(mixed.glyphs.empty());
    const auto only_excluded = run(false);
    EXPECT_FALSE(only_excluded.mixed_span);
    EXPECT_TRUE(only_excluded.glyphs.empty());
}

// An empty list has no line or direction to give a merged glyph.
TEST(TextDevice, MergeNeedsGlyphs) { EXPECT_FALSE(merge_replacement_glyphs({}, "x").has_value()); }

TEST(TextDebug, NumbersReadBackWithRustStyleFormatting) {
    struct Case {
        double v;
        const char* text;
    };
    // Whole numbers keep a ".0" and zero keeps its sign. The exponent form appears at 1e16 but not
    // yet at 1e15, and at 1.5e-5 but not yet at 0.0001.
    const Case cases[] = {
        {1, "1.0"},
        {792, "792.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {1.5e-5, "1.5e-5"},
        {1e16, "1e16"},
        {-2.5e20, "-2.5e20"},
        {1e15, "1000000000000000.0"},
        {std::nan(""), "NaN"},
        {-1.0 / 0.0, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_debug_number(c.v), c.text);
    EXPECT_EQ(format_debug_matrix({1, 0, 0, -1, 0, 792}), "[1.0, 0.0, 0.0, -1.0, 0.0, 792.0]");
    // Quotes, backslashes and line breaks are escaped, so each glyph stays on one line of output;
    // other control characters are written as their code in hex, while the accented letter passes
    // unchanged.
    EXPECT_EQ(quote_debug_text("a\"b\\c\n\x01\u00e9"), "\"a\\\"b\\\\c\\n\\u{1}\u00e9\"");
}

TEST(GlyphStorage, AReadCaptureLeavesItsEmptiedListToTheNextOnTheThread) {
    (void)take_glyph_storage();  // whatever earlier tests left
    std::vector<TextGlyph> glyphs(100);
    // Moving a vector hands over its buffer, so this address identifies the storage later on. One
    // glyph fits easily into room for 100, so the capture does not reallocate and lose it.
    const TextGlyph* buffer = glyphs.data();
    keep_glyph_storage(std::move(glyphs));
    TextDevice device({});
    show(device, "A", 0, 0);
    const CapturedText captured = device.finish();
    ASSERT_EQ(captured.glyphs.size(), 1u);  // nothing of the earlier list stays
    EXPECT_EQ(captured.glyphs.data(), buffer);
    EXPECT_EQ(take_glyph_storage().capacity(), 0u);  // handed out once

    // A smaller list does not replace a larger one; one past the cap is not kept.
    keep_glyph_storage(std::vector<TextGlyph>(50));
    keep_glyph_storage(std::vector<TextGlyph>(10));
    EXPECT_EQ(take_glyph_storage().capacity(), 50u);
    // 65,537 glyphs, one more than the cap.
    keep_glyph_storage(std::vector<TextGlyph>((std::size_t{1} << 16) + 1));
    EXPECT_EQ(take_glyph_storage().capacity(), 0u);
}

TEST(TextDebug, CaptureWritesOneLinePerGlyphWhenAsked) {
    // The variable has to be set before the device is built, as the device reads it once and keeps
    // the answer.
    setenv("TESSOLAN_TEXT_DEBUG", "", 1);
    testing::internal::CaptureStderr();
    TextDevice device({});
    show(device, "A", 0, 0);
    // Outside a span this glyph is not captured but is still reported. Its line carries the
    // combined glyph-to-page matrix, hence -0.01 and 100.0, where the captured glyphs' lines list
    // the two matrices separately.
    show(device, std::nullopt, 0, 0);
    device.capture_glyph(glyph("t"), kFlipToDevice, {0.01, 0, 0, 0.01, 0, 0}, DrawMode::Fill);
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("TESSOLAN_TEXT_DEBUG");
    EXPECT_EQ(err,
              "ol \"A\" transform=[1.0, 0.0, 0.0, -1.0, 0.0, 100.0] glyph_transform=[0.01, 0.0, "
              "0.0, 0.01, 0.0, 0.0]\n"
              "NOUNICODE ol [0.01, 0.0, 0.0, -0.01, 0.0, 100.0]\n"
              "ol \"t\" transform=[1.0, 0.0, 0.0, -1.0, 0.0, 100.0] glyph_transform=[0.01, 0.0, "
              "0.0, 0.01, 0.0, 0.0]\n");

    testing::internal::CaptureStderr();
    // A new device is needed to see the variable unset; the earlier one would go on writing.
    TextDevice quiet({});
    show(quiet, "A", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace ts::text
