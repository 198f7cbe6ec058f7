/*
 * Pins down the number format, the overlap and containment rules, the reading of rectangles and
 * the clip operations. The clip tests turn operations into content text and compare that, so they
 * cover both the geometry and the way numbers are written. Several cases sit right at a limit,
 * such as a shared edge, the 0.01 slack or the smallest accepted determinant.
 */
#include "redact/mark_geometry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_writer.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

// A failed write is reported here and yields an empty string, so the caller's comparison fails as
// well instead of reading a missing result.
std::string written(const std::vector<content::Operation>& ops) {
    const auto bytes = content::write_content(ops);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

TEST(WrittenNumber, WholeValuesAreIntegersOthersFourDecimals) {
    struct Case {
        double value;
        cos::ObjectKind kind;
        double expected;
    };
    // The values sit at the borders of the rule: 1e15 is the first whole number kept as a Real,
    // and 0.00005 scales to 0.5, which rounds away from zero to 0.0001 on either side.
    const Case cases[] = {
        {3.0, cos::ObjectKind::Integer, 3},       {2.5, cos::ObjectKind::Real, 2.5},
        {1.0 / 3, cos::ObjectKind::Real, 0.3333}, {2.0 / 3, cos::ObjectKind::Real, 0.6667},
        {0.00005, cos::ObjectKind::Real, 0.0001}, {-0.00005, cos::ObjectKind::Real, -0.0001},
        {1e15, cos::ObjectKind::Real, 1e15},      {-1250, cos::ObjectKind::Integer, -1250},
    };
    for (const Case& c : cases) {
        const cos::Object n = written_number(c.value);
        EXPECT_EQ(n.kind(), c.kind) << c.value;
        // No case expects -1, so an object that holds no number cannot pass by accident.
        EXPECT_DOUBLE_EQ(n.as_number().value_or(-1), c.expected) << c.value;
    }
}

TEST(MarkOverlap, NeedsPositiveAreaOnBothAxes) {
    const cos::Rect mark{20, 20, 40, 40};
    // The shared area runs from 39 to 40 on both axes, small but positive.
    EXPECT_TRUE(overlaps_mark({39, 39, 50, 50}, mark));
    EXPECT_FALSE(overlaps_mark({40, 20, 50, 40}, mark));  // shares an edge
    EXPECT_FALSE(overlaps_mark({25, 30, 35, 30}, mark));  // no height
    const double nan = std::nan("");
    // The missing left edge gives way to the box's 25, leaving 25 to 30 across.
    EXPECT_TRUE(overlaps_mark({25, 25, 30, 30}, {nan, 20, 40, 40}));
}

TEST(BoxInsideAnyMark, AllowsOneHundredthAndNeedsOneMark) {
    const std::vector<cos::Rect> marks{{20, 20, 40, 40}};
    EXPECT_TRUE(box_inside_any_mark(marks, {19.99, 20, 40.01, 40}));
    // 19.98 lies 0.02 outside the mark, twice the slack, while 19.99 above is just within it.
    EXPECT_FALSE(box_inside_any_mark(marks, {19.98, 20, 40, 40}));
    const std::vector<cos::Rect> touching{{0, 0, 10, 10}, {10, 0, 20, 10}};
    // The two marks together cover x from 5 to 15, but neither does so alone, and containment does
    // not join marks.
    EXPECT_FALSE(box_inside_any_mark(touching, {5, 0, 15, 10}));
    EXPECT_FALSE(box_inside_any_mark({}, {0, 0, 1, 1}));
    // Comparisons with NaN are false, so a box with an unknown edge is not reported as inside.
    EXPECT_FALSE(box_inside_any_mark(marks, {std::nan(""), 25, 30, 30}));
}

TEST(RectFromObject, ReadsFourNumbersInAnyCornerOrder) {
    // In objects 21 and 22 the text "21 0 R" or "22 0 R" is a single reference, back to the
    // array's own object. That leaves three numbers in 21, which is refused, and four in 22, which
    // is accepted.
    cos::Document document = testing::open_annotated(
        {""}, {{20, "[10 20 0 0]"}, {21, "[0 0 10 21 0 R]"}, {22, "[0 0 30 22 0 R 40]"}});
    struct Case {
        std::string text;
        std::optional<cos::Rect> expected;
    };
    const Case cases[] = {
        {"[10 20 0 0]", cos::Rect{0, 0, 10, 20}},
        {"[0 0 /X 10 10]", cos::Rect{0, 0, 10, 10}},
        {"[0 0 10]", std::nullopt},
        {"[0 0 10 10 5]", std::nullopt},
        {"20 0 R", cos::Rect{0, 0, 10, 20}},
        {"21 0 R", std::nullopt},  // a reference inside is not followed
        {"22 0 R", cos::Rect{0, 0, 30, 40}},
        {"99 0 R", std::nullopt},
        {"<< >>", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect_from_object(document, testing::parse_text_object(c.text)), c.expected)
            << c.text;
    }
}

TEST(ClipOutMarks, OuterBoxThenMarkTurningTheOtherWay) {
    const std::vector<cos::Rect> mark{{20, 20, 40, 40}};
    const auto ops = clip_out_marks(mark, {}, {0, 0, 100, 100});
    ASSERT_TRUE(ops.has_value());
    // Five operations for the outer box, five for the mark, then W* and n.
    ASSERT_EQ(ops->size(), 12u);
    EXPECT_EQ(written(*ops),
              "-10 -10 m\n110 -10 l\n110 110 l\n-10 110 l\nh\n"
              "20 20 m\n20 40 l\n40 40 l\n40 20 l\nh\nW*\nn\n");
    for (const content::Operation& op : *ops) {
        // Zero start and end are how clean_marked_content tells inserted operations from parsed
        // ones, so new operations must carry both.
        EXPECT_EQ(op.start, 0u);
        EXPECT_EQ(op.end, 0u);
        for (const cos::Object& operand : op.operands) {
            EXPECT_EQ(operand.kind(), cos::ObjectKind::Integer);
        }
    }
}

TEST(ClipOutMarks, PointsGoBackThroughTheInverseMatrix) {
    const std::vector<cos::Rect> mark{{20, 20, 40, 40}};
    const auto ops = clip_out_marks(mark, {2, 0, 0, 2, 100, 0}, {0, 0, 100, 100});
    ASSERT_TRUE(ops.has_value());
    EXPECT_EQ(written({(*ops)[0]}), "-55 -5 m\n");
    // Index 5 is the mark's first corner: (20, 20) goes to (2 * (20 - 100) / 4, 2 * 20 / 4) =
    // (-40, 10).
    EXPECT_EQ(written({(*ops)[5]}), "-40 10 m\n");
}

TEST(ClipOutMarks, MatrixAndMarkCases) {
    const std::vector<cos::Rect> one{{20, 20, 40, 40}};
    EXPECT_EQ(clip_out_marks(one, {1e-7, 0, 0, 1e-7, 0, 0}, {0, 0, 100, 100}), std::nullopt);
    EXPECT_TRUE(clip_out_marks(one, {1e-5, 0, 0, 1e-5, 0, 0}, {0, 0, 100, 100}).has_value());
    EXPECT_EQ(clip_out_marks(one, {std::nan(""), 0, 0, 1, 0, 0}, {0, 0, 100, 100}), std::nullopt);
    // The mark begins at x = 100, where the bounds end. Touching is no overlap, so the result is
    // an empty list and not a null one.
    const std::vector<cos::Rect> on_edge{{100, 0, 120, 50}};
    EXPECT_EQ(clip_out_marks(on_edge, {}, {0, 0, 100, 100})->size(), 0u);
    EXPECT_EQ(clip_out_marks({}, {}, {0, 0, 100, 100})->size(), 0u);
    // The middle mark lies outside the bounds and adds nothing, which leaves 2 * 12 operations.
    // The last mark's path therefore starts at 12 + 5 = 17.
    const std::vector<cos::Rect> two{{20, 20, 40, 40}, {200, 200, 300, 300}, {60, 60, 70, 70}};
    const auto ops = clip_out_marks(two, {}, {0, 0, 100, 100});
    ASSERT_EQ(ops->size(), 24u);
    EXPECT_EQ(written({(*ops)[5]}), "20 20 m\n");
    EXPECT_EQ(written({(*ops)[17]}), "60 60 m\n");
    EXPECT_EQ((*ops)[22].op, "W*");
    EXPECT_EQ((*ops)[23].op, "n");
}

}  // namespace
}  // namespace ts::redact
