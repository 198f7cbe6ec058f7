/*
 * Checks appearances as exact content stream text, from a dictionary written as PDF source to the
 * operators that come out. Most cases sit in tables that check_cases runs through
 * appearance_content; the other tests look into the resources, the label, the cloud geometry, the
 * size cap and non-finite numbers. The last tests call the ink smoothing functions directly.
 * Because whole strings are compared, a change to operator order, spacing or rounding fails here
 * even when the picture stays the same.
 */
#include "annot/appearance.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "annot/shape_appearance.hpp"
#include "annot/testing/appearance_checks.hpp"

namespace ts::annot {
namespace {

using testing::appearance_content;
using testing::parsed_dict;
using testing::stream_content;

// Moves on by one character after each match, so overlapping matches count too.
std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Numbers are rounded to three decimals and lose trailing zeros: 12.1004 gives 12.1. A negative
// number that rounds to zero must lose its sign, so -0.0004 gives 0 while -0.0006 gives -0.001.
// Infinity and NaN have no form in PDF syntax and come out as 0.
TEST(FormatNumber, ThreeDecimalsAndNothingThatIsNotANumber) {
    const std::pair<double, const char*> cases[] = {
        {0.0004, "0"},       {-0.0004, "0"},         {2.5, "2.5"},
        {100, "100"},        {1234.5678, "1234.568"}, {0.8333, "0.833"},
        {12.1004, "12.1"},   {-0.0006, "-0.001"},    {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"}, {std::nan(""), "0"}, {1, "1"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_number(value), text) << value;
}

// The two empty outcomes differ: nullopt means that no stream was built, while "" means a valid
// stream that paints nothing.
struct ContentCase {
    const char* what;
    const char* dict;
    std::optional<std::string> content;
};

// Uses EXPECT, so one failing row doesn't hide the rows after it; `what` names the row in the
// output.
void check_cases(std::span<const ContentCase> cases) {
    for (const ContentCase& c : cases) {
        EXPECT_EQ(appearance_content(c.dict), c.content) << c.what;
    }
}

// A border is drawn inside /Rect, so the rectangle is inset by half its width: width 1 in a 100 by
// 20 box gives 0.5 0.5 99 19, and width 2 gives 1 1 98 18. Colours come out as RGB, with CMYK [0 1
// 0 0] turning into 1 0 1. An absent colour leaves its part out, but one with two numbers or a
// reference refuses the whole appearance.
TEST(BuildAppearance, SharedEntries) {
    // Odd values that still draw: a dash array in /Border sets the width back to 1, a negative
    // dash falls back to [3], and a width of -3 becomes 0, where the path is filled or dropped but
    // not stroked. Opacity 1.7 clamps to 1 and needs no state; -0.2 clamps to 0 and does. The
    // highlight writes the last two corners of its /QuadPoints in swapped order, since following
    // them as stored would cross the outline over itself.
    const ContentCase cases[] = {
        {"transparent border, red fill", "<< /Subtype /Square /Rect [0 0 100 20] /C [] /IC [1 0 0] >>",
         "1 0 0 rg\n0.5 0.5 99 19 re\nf\n"},
        {"neither colour draws nothing", "<< /Subtype /Square /Rect [0 0 100 20] >>", ""},
        {"one number is gray", "<< /Subtype /Square /Rect [100 20 0 0] /C [1] >>",
         "1 1 1 RG\n1 w\n0.5 0.5 99 19 re\nS\n"},
        {"four numbers are CMYK", "<< /Subtype /Square /Rect [0 0 100 20] /C [0 1 0 0] >>",
         "1 0 1 RG\n1 w\n0.5 0.5 99 19 re\nS\n"},
        {"two numbers are no colour", "<< /Subtype /Square /Rect [0 0 100 20] /C [0.2 0.4] >>",
         std::nullopt},
        {"/Border width", "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /Border [0 0 2] >>",
         "0 0 0 RG\n2 w\n1 1 98 18 re\nS\n"},
        {"/Border with a dash array",
         "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /Border [0 0 2 [3 2]] >>",
         "0 0 0 RG\n1 w\n0.5 0.5 99 19 re\nS\n"},
        {"negative width with fill",
         "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /IC [1 0 0] /BS << /W -3 >> >>",
         "1 0 0 rg\n0 0 0 RG\n0 w\n0 0 100 20 re\nf\n"},
        {"negative width without fill",
         "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /BS << /W -3 >> >>",
         "0 0 0 RG\n0 w\n0 0 100 20 re\nn\n"},
        {"dashed without /D", "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /BS << /S /D >> >>",
         "0 0 0 RG\n1 w\n[3] 0 d\n0.5 0.5 99 19 re\nS\n"},
        {"dashed with a negative dash",
         "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /BS << /S /D /D [4 -1] >> >>",
         "0 0 0 RG\n1 w\n[3] 0 d\n0.5 0.5 99 19 re\nS\n"},
        {"opacity above 1", "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /CA 1.7 >>",
         "0 0 0 RG\n1 w\n0.5 0.5 99 19 re\nS\n"},
        {"opacity below 0", "<< /Subtype /Square /Rect [0 0 100 20] /C [0 0 0] /CA -0.2 >>",
         "/GS0 gs\n0 0 0 RG\n1 w\n0.5 0.5 99 19 re\nS\n"},
        {"underline at full opacity",
         "<< /Subtype /Underline /Rect [0 0 100 20] /C [1 0 0] /QuadPoints [0 20 100 20 0 0 100 0] >>",
         "1 0 0 RG\n1.4 w\n0 1.6 m 100 1.6 l S\n"},
        {"highlight always multiplies",
         "<< /Subtype /Highlight /Rect [0 0 100 20] /C [1 1 0] /QuadPoints [0 20 100 20 0 0 100 0] >>",
         "/GS0 gs\n1 1 0 rg\n0 20 m 100 20 l 100 0 l 0 0 l h f\n"},
        {"three numbers are no rectangle", "<< /Subtype /Square /Rect [0 0 100] >>", std::nullopt},
        {"a name is no subtype", "<< /Subtype (Square) /Rect [0 0 1 1] >>", std::nullopt},
        {"a measurement without its label", "<< /Subtype /Line /Rect [0 0 1 1] /Measure 5 0 R >>",
         std::nullopt},
        {"links are not drawn", "<< /Subtype /Link /Rect [0 0 1 1] >>", std::nullopt},
        {"a cloudy circle", "<< /Subtype /Circle /Rect [0 0 1 1] /BE << /S /C >> >>", std::nullopt},
        {"a reference is a value of the wrong kind",
         "<< /Subtype /Square /Rect [0 0 100 20] /C 4 0 R >>", std::nullopt},
    };
    check_cases(cases);
}

// The content shows only the name GS0, so the blend mode and opacity behind it are checked in the
// resources.
TEST(BuildAppearance, ResourcesOfTheOpacityState) {
    const auto highlight = build_appearance(parsed_dict(
        "<< /Subtype /Highlight /Rect [0 0 1 1] /C [1 1 0] /QuadPoints [0 1 1 1 0 0 1 0] >>"));
    ASSERT_TRUE(highlight);
    const auto* resources = cos::dict_get(highlight->dict, "Resources")->as_dict();
    const auto* state = cos::dict_get(*cos::dict_get(*resources, "ExtGState")->as_dict(), "GS0")->as_dict();
    EXPECT_EQ(cos::dict_get_name(*state, "BM"), "Multiply");
    // Read with as_real, so the opacity must be stored as a real even when it is a whole number.
    EXPECT_EQ(*cos::dict_get(*state, "ca")->as_real(), 1.0);
    const auto faded = build_appearance(
        parsed_dict("<< /Subtype /Square /Rect [0 0 1 1] /C [0 0 0] /CA -0.2 >>"));
    const auto* faded_resources = cos::dict_get(faded->dict, "Resources")->as_dict();
    const auto* faded_state =
        cos::dict_get(*cos::dict_get(*faded_resources, "ExtGState")->as_dict(), "GS0")->as_dict();
    // Multiply belongs to highlights alone; a faded square gets a state without /BM.
    EXPECT_FALSE(cos::dict_contains(*faded_state, "BM"));
    EXPECT_EQ(*cos::dict_get(*faded_state, "CA")->as_real(), 0.0);
    // Full opacity and no highlight means no state, yet /Resources is still present as an empty
    // dictionary.
    const auto underline = build_appearance(parsed_dict(
        "<< /Subtype /Underline /Rect [0 0 1 1] /C [1 0 0] /QuadPoints [0 1 1 1 0 0 1 0] >>"));
    EXPECT_TRUE(cos::dict_get(underline->dict, "Resources")->as_dict()->empty());
    // The form's own entries, in order, then the filter.
    std::vector<std::string> keys;
    // Walks the entries in stored order, so the check covers the order of the keys as well as
    // their presence.
    for (const auto& entry : underline->dict.entries) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "FormType", "BBox", "Resources",
                                              "Filter"}));
}

// An ending is 3 times the border width plus 6 across, the same measure geometry_bounds allows
// for. Width 2 gives 12, so the square at (10, 10) runs from 4 to 16. Width 0 gives 6: the butt
// reaches 3 to each side, and the open arrow's arms start at 90 - 6 cos 30° = 84.804. The dash is
// reset before the endings so that they stay solid. A line of length 0 has no direction to point
// them in and draws none.
TEST(BuildAppearance, LinesAndEndings) {
    // An ink stroke with one point becomes a segment 0.01 long, which the round caps turn into a
    // dot; an unpaired third number is dropped and leaves the same dot. Other malformed input
    // refuses the whole drawing: a single line ending, an unknown ending name, a name among ink
    // numbers, an odd polygon vertex count, or 12 redaction numbers, which make one and a half
    // quads.
    const ContentCase cases[] = {
        {"open arrow at the end, width 0",
         "<< /Subtype /Line /Rect [0 0 100 20] /L [10 10 90 10] /C [0 0 1] /BS << /W 0 >> "
         "/LE [/None /OpenArrow] >>",
         "0 0 1 RG\n0 0 1 rg\n0 w 1 J 1 j\n10 10 m 90 10 l S\n[] 0 d\n"
         "84.804 7 m 90 10 l 84.804 13 l S\n"},
        {"square ending of width 2 is 12 wide, filled in /IC",
         "<< /Subtype /Line /Rect [0 0 100 20] /L [10 10 90 10] /C [0 0 1] /IC [1 0 0] "
         "/BS << /W 2 >> /LE [/Square /None] >>",
         "0 0 1 RG\n1 0 0 rg\n2 w 1 J 1 j\n10 10 m 90 10 l S\n[] 0 d\n4 4 12 12 re h B\n"},
        {"butt across the line",
         "<< /Subtype /Line /Rect [0 0 100 20] /L [10 10 90 10] /C [0 0 1] /BS << /W 0 >> "
         "/LE [/Butt /None] >>",
         "0 0 1 RG\n0 0 1 rg\n0 w 1 J 1 j\n10 10 m 90 10 l S\n[] 0 d\n10 7 m 10 13 l S\n"},
        {"a line of length 0 draws no endings",
         "<< /Subtype /Line /Rect [0 0 100 20] /L [10 10 10 10] /C [0 0 1] /LE [/Circle /Circle] >>",
         "0 0 1 RG\n0 0 1 rg\n1 w 1 J 1 j\n10 10 m 10 10 l S\n[] 0 d\n"},
        {"one ending", "<< /Subtype /Line /Rect [0 0 1 1] /L [0 0 1 1] /C [0 0 1] /LE [/OpenArrow] >>",
         std::nullopt},
        {"unknown ending",
         "<< /Subtype /Line /Rect [0 0 1 1] /L [0 0 1 1] /C [0 0 1] /LE [/None /Arrow] >>",
         std::nullopt},
        {"a line needs /C", "<< /Subtype /Line /Rect [0 0 1 1] /L [0 0 1 1] >>", std::nullopt},
        {"ink dot", "<< /Subtype /Ink /Rect [0 0 100 100] /C [0 0 0] /InkList [[10 20]] >>",
         "0 0 0 RG\n1 w 1 J 1 j\n10 20 m\n10.01 20 l\nS\n"},
        {"ink odd count", "<< /Subtype /Ink /Rect [0 0 100 100] /C [0 0 0] /InkList [[10 20 30]] >>",
         "0 0 0 RG\n1 w 1 J 1 j\n10 20 m\n10.01 20 l\nS\n"},
        {"ink spline",
         "<< /Subtype /Ink /Rect [0 0 100 100] /C [0 0 0] /InkList [[0 0 6 6 12 0]] >>",
         "0 0 0 RG\n1 w 1 J 1 j\n0 0 m\n1 1 4 6 6 6 c\n8 6 11 1 12 0 c\nS\n"},
        {"ink with a name", "<< /Subtype /Ink /Rect [0 0 1 1] /C [0 0 0] /InkList [[1 /x]] >>",
         std::nullopt},
        {"polyline endings in /C",
         "<< /Subtype /PolyLine /Rect [0 0 100 100] /C [1 0 0] /BS << /W 0 >> /Vertices [0 0 50 0] "
         "/LE [/Butt /None] >>",
         "1 0 0 RG\n0 w 1 J 1 j\n0 0 m\n50 0 l\nn\n[] 0 d\n1 0 0 rg\n0 -3 m 0 3 l S\n"},
        {"polygon filled",
         "<< /Subtype /Polygon /Rect [0 0 100 100] /C [1 0 0] /IC [0 1 0] /Vertices [0 0 50 0 50 50] >>",
         "0 1 0 rg\n1 0 0 RG\n1 w 1 J 1 j\n0 0 m\n50 0 l\n50 50 l\nh\nB\n"},
        {"polygon with an odd vertex count",
         "<< /Subtype /Polygon /Rect [0 0 1 1] /Vertices [0 0 50 0 50] >>", std::nullopt},
        {"squiggly of height 0",
         "<< /Subtype /Squiggly /Rect [0 0 10 10] /C [0 0 0] /QuadPoints [0 0 3 0 0 0 3 0] >>",
         "0 0 0 RG\n0.5 w 1 j\n0 1.5 m\n1.5 0 l\n3 1.5 l\nS\n"},
        {"redaction without quads", "<< /Subtype /Redact /Rect [0 0 1 1] >>", std::nullopt},
        {"redaction with 12 numbers",
         "<< /Subtype /Redact /Rect [0 0 1 1] /QuadPoints [0 0 0 0 0 0 0 0 0 0 0 0] >>", std::nullopt},
        {"redaction mark",
         "<< /Subtype /Redact /Rect [0 0 10 10] /QuadPoints [0 10 10 10 0 0 10 0] >>",
         "0.89 0.13 0.13 RG\n1 w\n0 10 m 10 10 l 10 0 l 0 0 l h S\n"},
        {"caret", "<< /Subtype /Caret /Rect [0 0 10 20] >>",
         "0 0.47 0.84 rg\n0 0 m 4 4 5 15 5 20 c 5 15 6 4 10 0 c h f\n"},
    };
    check_cases(cases);
}

// A label over the limit is left out while the line itself is still drawn, so content must exist
// for both lengths.
TEST(BuildAppearance, MeasurementLabelUpTo256Characters) {
    for (std::size_t length : {256u, 257u}) {
        // The letter i needs no escaping in a PDF string, so the length in the source is the
        // length of the label.
        const std::string dict = "<< /Subtype /Line /Rect [0 0 100 20] /L [0 0 1 0] /C [0 0 0] "
                                 "/Measure << >> /TSMeasureValue (" +
                                 std::string(length, 'i') + ") >>";
        const auto content = appearance_content(dict);
        ASSERT_TRUE(content) << length;
        EXPECT_EQ(content->find("BT /Helv 10 Tf") != std::string::npos, length == 256) << length;
    }
    // The label doesn't depend on /Measure; /TSMeasureValue alone brings it. It is centred in the
    // box: (100 - 16.67) / 2 = 41.665.
    const auto labelled = appearance_content(
        "<< /Subtype /Polygon /Rect [0 0 100 20] /Vertices [0 0 1 0] /TSMeasureValue (5 m) >>");
    ASSERT_TRUE(labelled);
    // 5 m: 556 + 278 + 833 thousandths at 10 points is 16.67 wide.
    EXPECT_NE(labelled->find("0 0.47 0.84 rg\nBT /Helv 10 Tf 41.665 8 Td (5 m) Tj ET\n"),
              std::string::npos)
        << *labelled;
}

// Each scallop is a cubic curve standing on its share of the edge, here 100 / 3 = 33.333. Its
// control points lie 22.222 out, two thirds of that, and a cubic reaches three quarters of the way
// to them. The bulge is therefore 16.667 deep, half of its width.
TEST(BuildAppearance, CloudsScallopEveryEdge) {
    // Radius 2 x 7.5 = 15: an edge of 100 takes round(100 / 30) = 3 scallops.
    const auto cloud = appearance_content(
        "<< /Subtype /Polygon /Rect [0 0 100 100] /C [0 0 0] /Vertices [0 0 100 0 100 100 0 100] "
        "/BE << /S /C /I 5 >> >>");
    ASSERT_TRUE(cloud);
    // Four edges of 3 scallops each. The closing edge from the last vertex back to the first is
    // included.
    EXPECT_EQ(count_of(*cloud, "c\n"), 12u);
    // Counter-clockwise: the first scallop bulges below the bottom edge.
    EXPECT_NE(cloud->find("0 0 m\n0 -22.222 33.333 -22.222 33.333 0 c\n"), std::string::npos)
        << *cloud;
}

// Counts derived from coordinates can be huge even though the input is short. The cap has to stop
// the writing itself, not just discard a finished result.
TEST(BuildAppearance, HostileCountsStayWithinTheCap) {
    // 2,000 vertices 1,000,000 apart ask 10,000 scallops an edge: about a
    // gigabyte of content, refused at 4 MiB.
    std::string vertices;
    // The vertices alternate between two far corners, which makes every edge long.
    for (int i = 0; i < 2000; ++i) vertices += i % 2 ? " 0 1000000" : " 1000000 0";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(appearance_content("<< /Subtype /Polygon /Rect [0 0 1 1] /C [0 0 0] /Vertices [" +
                                 vertices + "] /BE << /S /C >> >>"),
              std::nullopt);
    // One quad 1,000,000 wide and 1 high. The squiggle takes a step for every small piece of that
    // width, so one quad fits under the cap and a thousand of them don't.
    const std::string quads = "[0 1 1000000 1 0 0 1000000 0]";
    std::string many;
    // The brackets are cut off so that the copies join into one flat /QuadPoints array.
    for (int i = 0; i < 1000; ++i) many += quads.substr(1, quads.size() - 2) + " ";
    EXPECT_EQ(appearance_content("<< /Subtype /Squiggly /Rect [0 0 1 1] /C [0 0 0] /QuadPoints [" +
                                 many + "] >>"),
              std::nullopt);
    // The limit covers both refusals. It is wide enough for a slow machine and is there to catch
    // work that goes on growing after the cap is reached.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // Within the cap the same kinds are drawn.
    EXPECT_TRUE(appearance_content(
        "<< /Subtype /Squiggly /Rect [0 0 1 1] /C [0 0 0] /QuadPoints " + quads + " >>"));
}

// Infinity is put in as an object, because PDF source has no way to spell it. In /Rect it leaves
// nowhere to draw and refuses the appearance; in a colour it does not.
TEST(BuildAppearance, NonFiniteNumbers) {
    cos::Dictionary square = parsed_dict("<< /Subtype /Square /C [0 0 0] >>");
    const double inf = std::numeric_limits<double>::infinity();
    cos::dict_set(square, "Rect",
                  cos::Object(cos::Array{cos::Object::real(0), cos::Object::real(0),
                                         cos::Object::real(inf), cos::Object::real(10)}));
    EXPECT_FALSE(build_appearance(square));
    // Puts back a finite rectangle, so that the colour set next is the only non-finite entry.
    cos::dict_set(square, "Rect",
                  cos::Object(cos::Array{cos::Object::real(0), cos::Object::real(0),
                                         cos::Object::real(10), cos::Object::real(10)}));
    cos::dict_set(square, "C",
                  cos::Object(cos::Array{cos::Object::real(inf), cos::Object::real(0),
                                         cos::Object::real(0)}));
    const auto drawn = build_appearance(square);
    ASSERT_TRUE(drawn);
    // The infinite component is written as 0, as in the FormatNumber cases, and the drawing is
    // otherwise that of a 10 by 10 square with border 1.
    EXPECT_EQ(stream_content(*drawn), "0 0 0 RG\n1 w\n0.5 0.5 9 9 re\nS\n");
}

// Two points give a plain line operator, not a curve, and an empty stroke gives no operators at
// all, not even a move.
TEST(SmoothStroke, TwoPointsAreASegment) {
    const Point points[] = {{1, 2}, {3, 4}};
    EXPECT_EQ(ink_stroke_path(points), "1 2 m\n3 4 l\n");
    EXPECT_EQ(ink_stroke_path({}), "");
}

// A curve through n points has n - 1 segments. Each control point lies a sixth of the distance
// between a point's two neighbours away from that point. At the middle point (6, 0) the neighbours
// are (0, 0) and (6, 6), a sixth of which is (1, 1), so the curve arrives by way of (5, -1) and
// leaves by way of (7, 1). Using the same step on both sides is what keeps the join smooth.
TEST(SmoothStroke, SegmentsRepeatTheEndPoints) {
    const Point points[] = {{0, 0}, {6, 0}, {6, 6}};
    const std::vector<CubicSegment> segments = smooth_stroke(points);
    // Must stop the test on failure, since both segments are indexed below.
    ASSERT_EQ(segments.size(), 2u);
    // First segment: P[-1] is P[0], so c1 = P0 + (P1 - P0) / 6.
    EXPECT_DOUBLE_EQ(segments[0].c1.x, 1);
    EXPECT_DOUBLE_EQ(segments[0].c2.x, 5);
    EXPECT_DOUBLE_EQ(segments[0].c2.y, -1);
    // Last segment: P[n] is P[n-1], so c2 = P2 - (P2 - P1) / 6.
    EXPECT_DOUBLE_EQ(segments[1].c1.x, 7);
    EXPECT_DOUBLE_EQ(segments[1].c2.y, 5);
    EXPECT_DOUBLE_EQ(segments[1].end.y, 6);
    // A single point has no segment to smooth; the dot seen in the ink cases is made by the path
    // writing, not here.
    EXPECT_TRUE(smooth_stroke(std::span<const Point>(points, 1)).empty());
}

}  // namespace
}  // namespace ts::annot
