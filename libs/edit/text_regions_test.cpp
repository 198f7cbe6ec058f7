/*
 * Tests the grouping on hand-made paragraphs, without parsing a PDF. region_paragraph builds one
 * horizontal paragraph, page_lines stacks several into a column, and regions_texts reduces the
 * result to the regions' texts for comparison. Much of the geometry uses size 10, so a limit
 * written as a share of the font size reads as ten times that number in page units. Several cases
 * lie just inside or outside such a limit, so a changed constant tends to show up here.
 */
#include "edit/text_regions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace ts::edit {
namespace {

// A horizontal paragraph of `width` starting at (x, y) in default space.
Paragraph region_paragraph(std::string text, double x, double y, double width, double size = 10,
                           std::uint64_t text_object = 1) {
    Paragraph p;
    p.text = std::move(text);
    p.font_resource = "F1";
    p.font_name = "Helvetica";
    p.x_axis = {size, 0};
    p.y_axis = {0, size};
    p.start = {x, y};
    p.font_size = size;
    p.text_object = text_object;
    // A fifth of the size lies below the baseline and four fifths above: at y = 88 and size 10 the
    // box runs from 86 to 96.
    p.bounds = {x, y - 0.2 * size, x + width, y + 0.8 * size};
    p.along_start = x;
    p.along_end = x + width;
    return p;
}

std::vector<std::string> regions_texts(const std::vector<Paragraph>& paragraphs,
                                       bool mixed = true) {
    std::vector<std::string> texts;
    for (const TextRegion& region : build_text_regions(paragraphs, mixed))
        texts.push_back(region.text);
    return texts;
}

using Texts = std::vector<std::string>;

TEST(BuildTextRegions, JoinsParagraphsIntoLinesByGap) {
    EXPECT_TRUE(build_text_regions({}, true).empty());
    struct Case {
        double second_start;
        Texts expected;
    };
    // The first word ends at 150, size 10.
    const Case cases[] = {
        {153, {"one two"}},       // 0.3 × size: one line with a space
        {151, {"onetwo"}},        // 0.1 × size: no space
        {165, {"one", "two"}},    // exactly 1.5 × size: a new line, a new region
        {147.9, {"one", "two"}},  // overlapping more than 0.2 × size
        {148.5, {"onetwo"}},
    };
    for (const Case& c : cases) {
        // The gap is second_start - 150. At 165 it is 15, which is not below 15, so a new line
        // starts; its step of 0 is not above 8, so that line cannot join the region either. At
        // 147.9 the overlap of 2.1 exceeds the allowed 2, while 1.5 at 148.5 passes and, being
        // negative, adds no space.
        const std::vector<Paragraph> ps{region_paragraph("one", 100, 100, 50),
                                        region_paragraph("two", c.second_start, 100, 30)};
        EXPECT_EQ(regions_texts(ps), c.expected) << c.second_start;
    }
}

TEST(BuildTextRegions, TextDrawnTwiceInTwoObjectsStaysApart) {
    // The second copy starts at 150, exactly where the first ends, in another text object and the
    // same style.
    std::vector<Paragraph> ps{region_paragraph("word", 100, 100, 50, 10, 1),
                              region_paragraph("word", 150, 100, 50, 10, 2)};
    EXPECT_EQ(regions_texts(ps), (Texts{"word", "word"}));
    // White space at the seam marks a continuation. No second space is added, since the line
    // already ends with one.
    ps[0].text = "word ";
    EXPECT_EQ(regions_texts(ps), (Texts{"word word"}));
}

TEST(BuildTextRegions, StacksAlignedLinesIntoRegions) {
    struct Case {
        std::vector<Paragraph> paragraphs;
        bool mixed;
        std::size_t regions;
    };
    Paragraph other_font = region_paragraph("b", 100, 88, 40);
    other_font.font_resource = "F2";
    other_font.font_name = "Times-Roman";
    Paragraph centred =
        region_paragraph("centred", 130, 88, 40);  // centre 150, as the first line's
    // The first line runs from 100 to 200 with its baseline at 100. Starting at 115 and ending at
    // 155 misses each kind of alignment by 15 or more, against a tolerance of 10; starting at 160
    // ends at 200 and shares the right edge. Size 10 under 30 is below the least ratio of 0.4. The
    // other font joins with mixed styles and parts without them.
    const Case cases[] = {
        {{region_paragraph("a", 100, 100, 100), region_paragraph("b", 100, 88, 40)},
         true,
         1},  // 1.2 × size below
        {{region_paragraph("a", 100, 100, 100), region_paragraph("b", 100, 70, 40)},
         true,
         2},  // 3 × size
        {{region_paragraph("a", 100, 100, 100, 30), region_paragraph("b", 100, 88, 40, 10)},
         true,
         2},  // size ratio
        {{region_paragraph("a", 100, 100, 100), centred}, true, 1},
        {{region_paragraph("a", 100, 100, 100), region_paragraph("b", 115, 88, 40)},
         true,
         2},  // indented
        {{region_paragraph("a", 100, 100, 100), region_paragraph("b", 160, 88, 40)},
         true,
         1},  // right edges
        {{region_paragraph("a", 100, 100, 100), other_font}, true, 1},
        {{region_paragraph("a", 100, 100, 100), other_font}, false, 2},
        {{region_paragraph("a", 100, 100, 100), region_paragraph("b", 100, 112, 40)},
         true,
         2},  // above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build_text_regions(c.paragraphs, c.mixed).size(), c.regions)
            << c.paragraphs[1].start.x << "," << c.paragraphs[1].start.y << " mixed " << c.mixed;
    }
}

// Lines of size 10, 12 apart, each (text, x, width); a line whose x is
// negative starts a new column at the top.
std::vector<Paragraph> page_lines(const std::vector<std::tuple<std::string, double, double>>& lines,
                                  double heading_size = 0) {
    std::vector<Paragraph> out;
    double y = 700;
    for (const auto& [text, x, width] : lines) {
        // The sign of x is a marker for the new column; the paragraph is placed at its absolute
        // value.
        if (x < 0) y = 700;
        const bool heading = out.empty() && heading_size > 0;
        out.push_back(region_paragraph(text, std::fabs(x), y, width, heading ? heading_size : 10));
        // A heading of 14 puts the next baseline 21 lower. That is within the permitted step, so
        // the difference in size has to part them, not the distance.
        y -= heading ? 1.5 * heading_size : 12;
    }
    return out;
}

TEST(BuildTextRegions, RegionsAreParagraphsAsAReaderSeesThem) {
    struct Case {
        std::string name;
        std::vector<Paragraph> paragraphs;
        Texts expected;
    };
    std::vector<Paragraph> bold_heading =
        page_lines({{"Results", 100, 40}, {"body one", 100, 200}, {"body two", 100, 120}});
    bold_heading[0].bold = true;
    std::vector<Paragraph> spaced =
        page_lines({{"one", 100, 200}, {"two", 100, 120}, {"three", 100, 200}});
    // The baselines become 700, 688 and 670, so steps of 12 and 18 differ by more than 2.5. Moving
    // start is enough, because the grouping does not read bounds.
    spaced[2].start.y -= 6;
    // Lines 15 apart, then a paragraph whose own lines are 12 apart.
    std::vector<Paragraph> spaced_above =
        page_lines({{"one", 100, 200}, {"two", 100, 200}, {"three", 100, 200}, {"four", 100, 120}});
    // The baselines become 700, 685, 670 and 658. "three" keeps the pitch of 15 and would join the
    // lines above; it parts because its distance to "four" is 12, smaller by more than 2.5.
    spaced_above[1].start.y -= 3;
    spaced_above[2].start.y -= 6;
    spaced_above[3].start.y -= 6;
    // Two lines of a table of contents (title, dot leader, page number)
    // over a paragraph.
    const std::vector<Paragraph> contents{
        region_paragraph("1 Introduction", 100, 700, 70), region_paragraph(". . . . . .", 172, 700, 100),
        region_paragraph("1", 280, 700, 6),               region_paragraph("2 Methods", 100, 688, 50),
        region_paragraph("........", 152, 688, 120),      region_paragraph("3", 280, 688, 6),
        region_paragraph("body one", 100, 664, 200),      region_paragraph("body two", 100, 652, 120)};
    // Each case isolates one cue. In the centred one, "less" starts 20 further in than "mid",
    // which itself ends 20 short of the widest line, so it would count as indented if the shared
    // middle of 200 did not keep it. In the two columns, "right one" lies 12 above "left two", and
    // that negative step parts them.
    const Case cases[] = {
        {"a table of contents: each title, leader and number apart, the leaders kept",
         contents,
         {"1 Introduction", ". . . . . .", "1", "2 Methods", "........", "3",
          "body one\nbody two"}},
        {"an indented first line",
         page_lines({{"first", 130, 170}, {"second", 100, 200}, {"end", 100, 90}}),
         {"first\nsecond\nend"}},
        {"a larger heading over its paragraph",
         page_lines({{"Heading", 100, 80}, {"body one", 100, 200}, {"body two", 100, 120}}, 14),
         {"Heading", "body one\nbody two"}},
        {"a bold heading of the body's size", bold_heading, {"Results", "body one\nbody two"}},
        {"justified paragraphs parted by an indent",
         page_lines({{"one", 100, 200}, {"end", 100, 80}, {"next", 120, 180}, {"on", 100, 200}}),
         {"one\nend", "next\non"}},
        {"a wider gap", spaced, {"one\ntwo", "three"}},
        {"a paragraph set apart by the space above it", spaced_above, {"one\ntwo", "three\nfour"}},
        {"centred lines of varied widths",
         page_lines(
             {{"wide", 100, 200}, {"narrow", 150, 100}, {"mid", 120, 160}, {"less", 140, 120}}),
         {"wide\nnarrow\nmid\nless"}},
        {"two columns",
         page_lines({{"left one", 50, 200},
                     {"left two", 50, 200},
                     {"right one", -270, 200},
                     {"right two", 270, 200}}),
         {"left one\nleft two", "right one\nright two"}},
    };
    for (const Case& c : cases) EXPECT_EQ(regions_texts(c.paragraphs), c.expected) << c.name;
}

TEST(BuildTextRegions, InvisibleTextKeepsToItself) {
    std::vector<Paragraph> ps{region_paragraph("seen", 100, 100, 50),
                              region_paragraph("ocr", 152, 100, 30),
                              region_paragraph("ocr2", 100, 88, 30)};
    // The gap from "seen" to "ocr" is 2, close enough for one line, so visibility alone splits
    // them. "ocr2" is invisible like "ocr" and 12 below it, yet invisible lines do not stack.
    ps[1].style.render_mode = 3;
    ps[2].style.render_mode = 3;
    const std::vector<TextRegion> regions = build_text_regions(ps, true);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_FALSE(regions[0].invisible);
    EXPECT_TRUE(regions[1].invisible);
    EXPECT_TRUE(regions[2].invisible);
}

TEST(BuildTextRegions, JoinsHyphenatedLinesAndRecordsPieces) {
    const std::vector<Paragraph> ps{region_paragraph("  exam-", 100, 100, 60),
                                    region_paragraph("ple", 100, 88, 30),
                                    region_paragraph("\xE3\x80\x80"
                                                     "ok ",
                                                     100, 76, 30),
                                    region_paragraph("fine", 135, 76, 30)};
    const std::vector<TextRegion> regions = build_text_regions(ps, true);
    ASSERT_EQ(regions.size(), 1u);
    const TextRegion& r = regions[0];
    // The gap of 5 before "fine" would call for a space, but "ok " already ends with one. In
    // joined_text the ordinary leading spaces are trimmed, the hyphen is dropped, and the
    // ideographic space survives.
    EXPECT_EQ(r.text, "  exam-\nple\n\xE3\x80\x80ok fine");
    EXPECT_EQ(r.joined_text, "example \xE3\x80\x80ok fine");
    EXPECT_EQ(r.lines, (std::vector<std::vector<std::size_t>>{{0}, {1}, {2, 3}}));
    EXPECT_EQ(r.paragraphs, (std::vector<std::size_t>{0, 1, 2, 3}));
    ASSERT_EQ(r.pieces.size(), 4u);
    // "  exam-" takes bytes 0 to 7 and the line feed byte 7, so "ple" occupies 8 to 11, end
    // excluded.
    EXPECT_EQ(r.pieces[1], (TextPiece{8, 11, 1, {100, 86, 130, 96}}));
    EXPECT_EQ(r.text.substr(r.pieces[3].start, r.pieces[3].end - r.pieces[3].start), "fine");
    EXPECT_DOUBLE_EQ(r.bbox.x0, 100);
    EXPECT_DOUBLE_EQ(r.bbox.y1, 108);
    EXPECT_DOUBLE_EQ(r.bbox.y0, 74);
}

TEST(BuildTextRegions, RotatedTextGroupsAlongItsOwnBaseline) {
    // Text running up the page: lines step to the right.
    const auto rotated = [](std::string text, double x, double y) {
        // The width is 0 because the extent along the baseline now runs in y, and is set by hand
        // below.
        Paragraph p = region_paragraph(std::move(text), x, y, 0);
        p.x_axis = {0, 10};
        p.y_axis = {-10, 0};
        p.along_start = y;
        p.along_end = y + 40;
        return p;
    };
    const std::vector<Paragraph> ps{rotated("up", 300, 100), rotated("more", 312, 100)};
    const std::vector<TextRegion> regions = build_text_regions(ps, true);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_NEAR(regions[0].rotation, 90, 1e-9);
    EXPECT_EQ(regions[0].text, "up\nmore");
    EXPECT_NEAR(baseline_direction(ps[0]).y, 1, 1e-12);
    // The offsets are -300 and -312, so a line further right counts as 12 lower, an ordinary step
    // at size 10.
    EXPECT_NEAR(baseline_offset(ps[1]) - baseline_offset(ps[0]), -12, 1e-9);
}

TEST(SameTextStyle, ComparesFontColourRotationAndSize) {
    const Paragraph a = region_paragraph("a", 0, 0, 10);
    Paragraph b = a;
    EXPECT_TRUE(same_text_style(a, b));
    b.fill = {0, 0, 1};
    EXPECT_FALSE(same_text_style(a, b));
    b = a;
    // 0.02 is just over the tolerated difference of 0.01.
    b.font_size = 10.02;
    EXPECT_FALSE(same_text_style(a, b));
    b = a;
    b.font_resource = "F9";
    EXPECT_FALSE(same_text_style(a, b));
    Paragraph c = a, d = b;
    // The resource names F1 and F9 still differ; the shared key alone makes the styles equal.
    c.fallback_key = d.fallback_key = "TSHebrew";
    EXPECT_TRUE(same_text_style(c, d));
    b = a;
    b.fill[0] = NAN;
    EXPECT_FALSE(same_text_style(b, b));
}

TEST(SameOrientation, NeedsOneBlockAndParallelAxes) {
    const Paragraph a = region_paragraph("a", 0, 0, 10);
    Paragraph b = a;
    b.block = 4;
    EXPECT_FALSE(same_orientation(a, b));
    b = a;
    // Scaled to unit length this is about (0.196, 0.981) against (0, 1), far over the tolerance of
    // 0.001, although the baselines are parallel.
    b.y_axis = {2, 10};  // slanted
    EXPECT_FALSE(same_orientation(a, b));
    b = a;
    // An axis without length has no direction to compare, so the paragraph fails even against
    // itself.
    b.x_axis = {0, 0};
    EXPECT_FALSE(same_orientation(b, b));
}

}  // namespace
}  // namespace ts::edit
