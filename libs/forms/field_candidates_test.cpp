/*
 * Runs detect_fields_build on small hand-made pages and compares the whole result, so kinds,
 * names, rectangles and order are pinned together. A table covers the rules with a few shapes
 * each; a second test uses thousands of boxes and names to pin where the numbering goes on.
 * Coordinates grow upwards, so in the expected order a row with larger y comes first.
 */
#include "forms/field_candidates.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::forms {
namespace {

using Kind = CandidateKind;

FieldCandidate text(std::string name, double x0, double y0, double x1, double y1) {
    // The edges are those of the finished field, not of the drawn box: a box from 10 to 110 is
    // expected as 11 to 109, one unit in on each side.
    return {Kind{Kind::Text{}}, std::move(name), x0, y0, x1, y1};
}

// `count` cells of w by h in a row from (x, y).
std::vector<ShapeRect> cells(int count, double x, double y, double w, double h) {
    std::vector<ShapeRect> row;
    // A cell's right edge is computed like the next one's left edge, so neighbours touch. With x
    // 20 and w 15 the first cell spans 20 to 35 and the tenth 155 to 170.
    for (int i = 0; i < count; ++i) row.push_back({x + i * w, y, x + (i + 1) * w, y + h});
    return row;
}

TEST(DetectFieldsBuild, Cases) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<TextLabel> labels;
        DetectedShapes shapes;
        std::vector<ShapeRect> existing;
        std::vector<std::string> names;
        std::vector<FieldCandidate> expected;
    };
    // An unnamed box is Text1 and the next one Text 2, with a space. An existing Name turns the
    // label "Name:" into Name 2 and then Name 3. The row case sits on its limit, since middles of
    // 118 and 110 differ by exactly 8.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, {}},
        {"three unnamed text boxes in reading order",
         {},
         {{{10, 100, 110, 120}, {10, 200, 110, 220}, {200, 198, 300, 218}}, {}},
         {},
         {},
         {text("Text1", 11, 201, 109, 219), text("Text 2", 201, 199, 299, 217),
          text("Text 3", 11, 101, 109, 119)}},
        {"a label names the box, a second one counts on",
         {{"Name:", 10, 205, 40, 215}, {"Name:", 10, 105, 40, 115}},
         {{{50, 200, 150, 220}, {50, 100, 150, 120}}, {}},
         {},
         {"Name"},
         {text("Name 2", 51, 201, 149, 219), text("Name 3", 51, 101, 149, 119)}},
        {"a row of ten cells is one comb",
         {},
         {cells(10, 20, 50, 15, 20), {}},
         {},
         {},
         {{Kind{Kind::Comb{10}}, "Text1", 20, 50, 170, 70}}},
        {"one cell of 15 by 20 is nothing, 15 by 16 a check box",
         {{"Agree", 40, 102, 70, 112}},
         {{{20, 50, 35, 70}, {20, 100, 35, 116}}, {}},
         {},
         {},
         {{Kind{Kind::CheckBox{}}, "Agree", 20, 100, 35, 116}}},
        {"two unnamed check boxes",
         {},
         {{{20, 100, 35, 115}, {50, 100, 65, 115}}, {}},
         {},
         {},
         {{Kind{Kind::CheckBox{}}, "Check Box1", 20, 100, 35, 115},
          {Kind{Kind::CheckBox{}}, "Check Box 2", 50, 100, 65, 115}}},
        {"a rule of 39.9 gives nothing, one of 40 a field above it",
         {},
         {{}, {{10, 50, 49.9, 50}, {10, 100, 50, 100}}},
         {},
         {},
         {text("Text1", 10, 101, 50, 117)}},
        {"a box holding a widget is not proposed",
         {},
         {{{10, 100, 110, 120}}, {}},
         {{10, 100, 110, 120}},
         {},
         {}},
        {"underscores make a field; the label before them names it",
         {{"Date", 10, 100, 30, 110}, {"_____", 32, 100, 80, 110}},
         {},
         {},
         {},
         {text("Date", 32, 100, 80, 114)}},
        {"middles within 8 make one row, left to right",
         {},
         {{{200, 108, 300, 128}, {10, 100, 110, 120}}, {}},
         {},
         {},
         {text("Text1", 11, 101, 109, 119), text("Text 2", 201, 109, 299, 127)}},
        {"a long label is cut to 40 characters without a trailing blank",
         {{"Abcdefghij abcdefghij abcdefghij abcdefg hij", 10, 105, 90, 115}},
         {{{100, 100, 200, 120}}, {}},
         {},
         {},
         {text("Abcdefghij abcdefghij abcdefghij abcdefg", 101, 101, 199, 119)}},
        {"shapes that are not finite are left out",
         {},
         {{{-inf, 100, 110, 120}, {10, 100, 110, NAN}}, {{-inf, 50, 100, 50}}},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_fields_build(c.labels, c.shapes, c.existing, c.names), c.expected)
            << c.what;
    }
}

TEST(DetectFieldsBuild, ManyNamesAndCellsStayFast) {
    // 4,000 unnamed boxes in one document that already counts Text1 to
    // Text 3999: naming stays linear, and so do the collision tests.
    std::vector<std::string> names{"Text1"};
    for (int i = 2; i < 4000; ++i) names.push_back("Text " + std::to_string(i));
    DetectedShapes shapes;
    for (int i = 0; i < 4000; ++i) {
        // Columns are 50 apart and rows 30 apart for boxes of 40 by 20, so a gap of 10 stays
        // between neighbours and no two boxes meet.
        shapes.boxes.push_back({10.0 + (i % 40) * 50, 10.0 + (i / 40) * 30, 50.0 + (i % 40) * 50,
                                30.0 + (i / 40) * 30});
    }
    const std::vector<FieldCandidate> found = detect_fields_build({}, shapes, {}, names);
    ASSERT_EQ(found.size(), 4000u);
    // 3,999 names are in use, so the first box in reading order gets number 4000 and the last of
    // the 4,000 gets 7999.
    EXPECT_EQ(found.front().name, "Text 4000");
    EXPECT_EQ(found.back().name, "Text 7999");
}

}  // namespace
}  // namespace ts::forms
