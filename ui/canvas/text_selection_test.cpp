/*
 * Checks how a selection, held as two run indices or two corners, becomes rectangles and text,
 * using a small page whose results can be worked out from its run boxes.
 */
#include "ui/canvas/text_selection.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui/canvas/testing/canvas_fixtures.hpp"

namespace ts::ui {
namespace {

using testing::text_of;

// Two lines: "ab cd" at the top and "ef" below.
std::shared_ptr<const render::PageText> two_lines() {
    // Each entry gives the text, the line, whether a space comes before, and the box. The space
    // before "c" is a flag and not a run, so "a" to "f" are runs 0 to 5.
    return text_of({{"a", 0, false, {10, 10, 20, 20}},
                    {"b", 0, false, {20, 10, 30, 20}},
                    {"c", 0, true, {40, 10, 50, 20}},
                    {"d", 0, false, {50, 10, 60, 20}},
                    {"e", 1, false, {10, 40, 20, 52}},
                    {"f", 1, false, {20, 40, 30, 52}}});
}

TextSelection runs(std::uint64_t anchor, std::uint64_t focus) {
    return {0, RunSelection{anchor, focus}};
}

TextSelection rect(float x0, float y0, float x1, float y1) {
    return {0, RectSelection{{x0, y0}, {x1, y1}}};
}

TEST(SelectionRects, RunsGiveOneRectanglePerLineEitherWay) {
    const auto text = two_lines();
    // Runs 1 to 4 are b, c, d and e: the first three join from x 20 to 60, and e is alone on the
    // second line.
    const std::vector<text::TextRect> expected = {{20, 10, 60, 20}, {10, 40, 20, 52}};
    EXPECT_EQ(selection_rects(runs(1, 4), *text), expected);
    EXPECT_EQ(selection_rects(runs(4, 1), *text), expected);
    const auto top = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(selection_rects(runs(5, top), *text).size(), 1u);  // the end saturates
    EXPECT_TRUE(selection_rects(runs(9, 12), *text).empty());
}

TEST(SelectionRects, RectangleTakesRunsCentredInsideOneBoxPerLine) {
    const auto text = two_lines();
    // From right-bottom to left-top: corners are put in order first.
    EXPECT_EQ(selection_rects(rect(52, 50, 18, 12), *text),
              (std::vector<text::TextRect>{{20, 10, 50, 20}, {20, 40, 30, 52}}));
    EXPECT_TRUE(selection_rects(rect(100, 100, 200, 200), *text).empty());
}

TEST(SelectionText, RunsAndRectangles) {
    const auto text = two_lines();
    EXPECT_EQ(selection_text(runs(3, 0), *text), "ab cd");
    EXPECT_EQ(selection_text(runs(1, 5), *text), "b cd\nef");
    EXPECT_EQ(selection_text(rect(18, 12, 52, 50), *text), "b c\nf");
    // Selecting no run gives no value rather than an empty string.
    EXPECT_EQ(selection_text(rect(100, 100, 200, 200), *text), std::nullopt);
    EXPECT_EQ(selection_text(runs(40, 50), *text), std::nullopt);
}

}  // namespace
}  // namespace ts::ui
