/*
 * Compares the overlay bytes with exact expected content and then draws them with MuPDF to see
 * where the ink lands. overlay_of runs the builder with a full budget and checks that the budget
 * fell by just the bytes returned. rendered_ink puts those bytes on a white page and counts
 * coloured pixels inside and outside the marked rectangles. The remaining tests cover refusals:
 * numbers that are not finite, a budget used up across several pages, and a piece larger than what
 * is left.
 */
#include "redact/overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cos/testing/pdf_builder.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {

// Font, size, alignment and repetition keep the defaults of RedactionMark; the tests set only what
// they are about.
RedactionMark mark(std::vector<cos::Rect> rects, std::optional<Rgb> fill, std::string text = "") {
    RedactionMark m;
    m.rects = std::move(rects);
    m.fill = fill;
    m.overlay_text = std::move(text);
    return m;
}

std::string overlay_of(std::vector<RedactionMark> marks) {
    std::uint64_t budget = kOverlayBudget;
    auto overlay = build_page_overlay({3, std::move(marks)}, budget);
    EXPECT_TRUE(overlay.has_value());
    if (!overlay) return "(refused)";
    EXPECT_EQ(overlay->page, 3u);
    // Every byte written must be charged once, and nothing besides.
    EXPECT_EQ(budget, kOverlayBudget - overlay->bytes.size());
    return overlay->bytes;
}

// The small negative value keeps its sign after rounding. The double nearest to 0.0005 lies
// slightly above it, so it rounds up. The value 1e20 is written out in full digits.
TEST(FormatOverlayNumber, ThreeDecimalsWithoutExponent) {
    const std::vector<std::pair<double, std::string>> cases = {
        {72, "72"},           {12.5, "12.5"},
        {1.0 / 3, "0.333"},   {2.0004, "2"},
        {-0.0001, "-0"},      {0, "0"},
        {-7.25, "-7.25"},     {0.0005, "0.001"},
        {195.998, "195.998"}, {1e20, "100000000000000000000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_overlay_number(value), text) << value;
}

// A one-page file, 400 by 400, whose content is the overlay, with the three
// overlay fonts declared.
std::vector<std::uint8_t> stamped_page(const std::string& overlay) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R /Resources "
               "<< /Font << /TSHelv 5 0 R /TSTimes 6 0 R /TSCour 7 0 R >> >> >>");
    pdf.stream(4, "", overlay);
    pdf.object(5,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.object(
        6, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    pdf.object(7,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 8 /Root 1 0 R"));
    return std::vector<std::uint8_t>(pdf.str().begin(), pdf.str().end());
}

// The dark pixels are a part of those inside, not a third group.
struct Ink {
    std::size_t inside = 0;
    std::size_t outside = 0;
    std::size_t dark_inside = 0;
};

// The overlay stamped into a page and drawn by MuPDF at twice the size: the
// pixels that are not white, inside the rectangles (with half a unit of
// anti-aliasing) and outside them.
Ink rendered_ink(const std::string& overlay, const std::vector<cos::Rect>& rects) {
    const std::vector<std::uint8_t> file = stamped_page(overlay);  // MuPDF reads it in place
    render::fixtures::MupdfReference mupdf(file);
    const render::fixtures::ReferenceRaster raster = mupdf.render(0, 2.0f);
    EXPECT_EQ(raster.width, 800);
    Ink ink;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p =
                &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
            // A white fill cannot be told from the bare page, so it leaves no ink here; in such a
            // case only the text counts.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            // Pixel centre in page space (the raster's y runs downwards).
            const double px = (x + 0.5) / 2;
            const double py = 400 - (y + 0.5) / 2;
            // Half a unit is one pixel at this scale, which allows for edges that fall between
            // pixels.
            const bool inside = std::any_of(rects.begin(), rects.end(), [&](const cos::Rect& r) {
                return px > r.x0 - 0.5 && px < r.x1 + 0.5 && py > r.y0 - 0.5 && py < r.y1 + 0.5;
            });
            if (!inside) {
                ++ink.outside;
                continue;
            }
            ++ink.inside;
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++ink.dark_inside;
        }
    }
    return ink;
}

// Each mark singles out one rule. The expected positions can be worked out by hand: X in Helvetica
// at 12 is 8.004 wide, so centred between 100 and 300 it starts at 100 + (200 - 8.004) / 2 =
// 195.998.
TEST(BuildPageOverlay, WritesFillAndTextAsTheMarksSay) {
    RedactionMark example = mark({{100, 100, 300, 120}}, Rgb{0, 0, 0}, "X");
    RedactionMark no_fill = mark({{0, 0, 50, 50}}, std::nullopt, "text");
    // The red of 2 is written as it stands, since a fill colour is not clamped.
    RedactionMark fill_only = mark({{0, 0, 10, 10}, {20, 20, 30, 25}}, Rgb{2, 0, 0});
    RedactionMark clamped = mark({{0, 0, 100, 30}}, Rgb{1, 1, 1}, "X");
    // A text colour is clamped, so this comes out as 1 0 0.5.
    clamped.text_color = {2, -1, 0.5};
    clamped.align = 0;
    clamped.font = MarkFont::Courier;
    RedactionMark small = mark({{0, 0, 100, 30}}, Rgb{0, 0, 0}, "X");
    // Below the least size of 2, so the fill stays and the text is left out.
    small.font_size = 1.5;
    RedactionMark right = mark({{0, 0, 100, 10}}, Rgb{0, 0, 0}, "X");
    // The right edge less a margin of 1 and the text width: 100 - 1 - 5.054 = 93.946.
    right.align = 2;
    right.font = MarkFont::Times;
    // Helvetica "WWWW" is 3.776 em; at the automatic 12 it must shrink to fit 40 − 2.
    RedactionMark shrink = mark({{0, 0, 40, 30}, {50, 0, 54, 30}}, Rgb{0, 0, 0}, "WWWW");
    RedactionMark repeat = mark({{0, 0, 30, 40}}, Rgb{0, 0, 0}, "X");
    // "X X" is 19.344 wide and starts at (30 - 19.344) / 2 = 5.328. The second row lies one line
    // height of 14.4 lower: 23 - 14.4 = 8.6.
    repeat.repeat = true;

    const std::vector<std::pair<std::vector<RedactionMark>, std::string>> cases = {
        {{example},
         "q 0 0 0 rg\n100 100 200 20 re f\nQ\n"
         "q 100 100 200 20 re W n BT 1 0 0 rg /TSHelv 12 Tf 1 0 0 1 195.998 105.8 Tm (X) Tj "
         "ET Q\n"},
        {{no_fill}, ""},
        {{fill_only}, "q 2 0 0 rg\n0 0 10 10 re f\n20 20 10 5 re f\nQ\n"},
        // Courier X is 0.6 em at the automatic size 12, left aligned at x0 + 1.
        {{clamped},
         "q 1 1 1 rg\n0 0 100 30 re f\nQ\n"
         "q 0 0 100 30 re W n BT 1 0 0.5 rg /TSCour 12 Tf 1 0 0 1 1 10.8 Tm (X) Tj ET Q\n"},
        {{small}, "q 0 0 0 rg\n0 0 100 30 re f\nQ\n"},
        // Automatic size 7 in a rectangle 10 high; Times X is 0.722 em.
        {{right},
         "q 0 0 0 rg\n0 0 100 10 re f\nQ\n"
         "q 0 0 100 10 re W n BT 1 0 0 rg /TSTimes 7 Tf 1 0 0 1 93.946 2.55 Tm (X) Tj ET Q\n"},
        // 38 / 3.776 = 10.064 wide enough; the 4-wide rectangle gets no text.
        {{shrink},
         "q 0 0 0 rg\n0 0 40 30 re f\n50 0 4 30 re f\nQ\n"
         "q 0 0 40 30 re W n BT 1 0 0 rg /TSHelv 10.064 Tf 1 0 0 1 1 11.478 Tm (WWWW) Tj ET Q\n"},
        // X plus a space is 0.945 em = 11.34 at 12: two columns, two rows.
        {{repeat},
         "q 0 0 0 rg\n0 0 30 40 re f\nQ\n"
         "q 0 0 30 40 re W n BT 1 0 0 rg /TSHelv 12 Tf 1 0 0 1 5.328 23 Tm (X X) Tj "
         "1 0 0 1 5.328 8.6 Tm (X X) Tj ET Q\n"},
        {{no_fill, fill_only}, "q 2 0 0 rg\n0 0 10 10 re f\n20 20 10 5 re f\nQ\n"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string overlay = overlay_of(cases[i].first);
        EXPECT_EQ(overlay, cases[i].second);
        // Drawn, each overlay stays inside its marks' rectangles.
        std::vector<cos::Rect> rects;
        for (const RedactionMark& m : cases[i].first) {
            // Marks without a fill draw nothing, so their rectangles must not excuse any ink.
            if (m.fill) rects.insert(rects.end(), m.rects.begin(), m.rects.end());
        }
        const Ink ink = rendered_ink(overlay, rects);
        EXPECT_EQ(ink.outside, 0u);
        // Ink has to appear just when some mark is filled, which catches an overlay that the
        // renderer silently ignores.
        EXPECT_EQ(ink.inside > 0, !rects.empty());
    }
}

// The size and the text colour are refused only after the fill has been written, the fill colour
// before it.
TEST(BuildPageOverlay, RefusesValuesThatAreNotFiniteOnlyWhereTheyAreDrawn) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    RedactionMark infinite_size = mark({{0, 0, 10, 10}}, Rgb{0, 0, 0}, "X");
    infinite_size.font_size = kInf;
    RedactionMark nan_colour = mark({{0, 0, 10, 10}}, Rgb{0, 0, 0}, "X");
    nan_colour.text_color = {kNan, 0, 0};
    RedactionMark nan_fill = mark({{0, 0, 10, 10}}, Rgb{kNan, 0, 0});
    // Both corners are finite, but the width of 3.4e308 overflows to infinity.
    RedactionMark huge_rect = mark({{-1.7e308, 0, 1.7e308, 10}}, Rgb{0, 0, 0});
    for (const RedactionMark& m : {infinite_size, nan_colour, nan_fill, huge_rect}) {
        std::uint64_t budget = kOverlayBudget;
        auto overlay = build_page_overlay({0, {m}}, budget);
        ASSERT_FALSE(overlay.has_value());
        EXPECT_EQ(overlay.error(), RedactError(RedactError::AppearanceBudget{}));
    }
    // Without overlay text the same size and colour are never used.
    infinite_size.overlay_text.clear();
    nan_colour.overlay_text.clear();
    EXPECT_EQ(overlay_of({infinite_size, nan_colour}),
              "q 0 0 0 rg\n0 0 10 10 re f\nQ\nq 0 0 0 rg\n0 0 10 10 re f\nQ\n");
}

// At size 12 a row holds 1,269 copies, 2,537 characters. With its parentheses and " Tj " that
// makes 2,543 bytes, and 1,000 rows give 2,543,000. Three pages fit into the 8,388,608 bytes, but
// what they leave is too little for a fourth.
TEST(BuildPageOverlay, RepeatedTextOnHugeMarksExhaustsTheSharedBudget) {
    RedactionMark huge = mark({{0, 0, 14400, 14400}}, Rgb{0, 0, 0}, "X");
    huge.repeat = true;
    std::uint64_t budget = kOverlayBudget;
    for (std::uint64_t page = 0; page < 3; ++page) {
        auto overlay = build_page_overlay({page, {huge}}, budget);
        ASSERT_TRUE(overlay.has_value()) << page;
        EXPECT_GT(overlay->bytes.size(), 2'543'000u);
    }
    std::uint64_t before = budget;
    auto fourth = build_page_overlay({3, {huge}}, budget);
    ASSERT_FALSE(fourth.has_value());
    EXPECT_EQ(redaction_error_text(fourth.error()),
              redaction_error_text(RedactError::AppearanceBudget{}));
    // The text was refused by looking ahead: only the fill was taken.
    EXPECT_EQ(before - budget, std::string("q 0 0 0 rg\n0 0 14400 14400 re f\nQ\n").size());

    // Without repetition the same huge mark costs only a few bytes a page, so the size of the
    // rectangle alone is no ground for refusal.
    huge.repeat = false;
    budget = kOverlayBudget;
    for (std::uint64_t page = 0; page < 4; ++page) {
        EXPECT_TRUE(build_page_overlay({page, {huge}}, budget).has_value());
    }
}

// The refused "de" must leave the buffer and the one remaining byte untouched, which the "d" after
// it proves by still fitting.
TEST(AppendWithinBudget, TakesOnlyWhatTheBudgetHolds) {
    std::string buffer = "a";
    std::uint64_t budget = 3;
    EXPECT_TRUE(append_within_budget(buffer, budget, "bc").has_value());
    EXPECT_FALSE(append_within_budget(buffer, budget, "de").has_value());
    EXPECT_TRUE(append_within_budget(buffer, budget, "d").has_value());
    EXPECT_EQ(buffer, "abcd");
    EXPECT_EQ(budget, 0u);
}

TEST(BuildPageOverlay, RendersInsideItsRectanglesOnly) {
    // Light fill so that the text shows; long text that the clip must cut.
    RedactionMark wide = mark({{20, 20, 90, 60}, {110, 120, 180, 150}}, Rgb{0.9, 0.9, 0.9},
                              "Confidential information");
    // A fixed size is not shrunk to fit, so this text runs past the 70-wide rectangles and only
    // the clip holds it in.
    wide.font_size = 14;
    wide.text_color = {0, 0, 0};
    RedactionMark repeated = mark({{20, 100, 90, 180}}, Rgb{0.8, 0.8, 1}, "Withheld");
    repeated.repeat = true;
    repeated.font = MarkFont::Times;
    const std::vector<cos::Rect> rects = {
        {20, 20, 90, 60}, {110, 120, 180, 150}, {20, 100, 90, 180}};

    const Ink ink = rendered_ink(overlay_of({wide, repeated}), rects);
    EXPECT_EQ(ink.outside, 0u);
    // At twice the size one square unit covers four pixels, and the rectangles do not overlap:
    // 10,500 units make 42,000 pixels, of which nine tenths must be inked.
    EXPECT_GT(ink.inside, 4u * (70 * 40 + 70 * 30 + 70 * 80) * 9 / 10);
    // Both fills are light and the repeated text keeps its default red, so dark pixels can come
    // only from the black text.
    EXPECT_GT(ink.dark_inside, 100u);  // the black text was drawn
}

}  // namespace
}  // namespace ts::redact
