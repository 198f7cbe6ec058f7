// The edge band of a box on screen, the pages a page choice names and the
// quadrilateral of a whole page.
#include "ui/redact_ui/redaction_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::ui {
namespace {

// Pins both limits on several sides. Each axis is tested on its own, so the band has square
// corners: (92, 92) is near though it lies more than 11 points from the corner.
TEST(NearMarkEdge, TheBandRunsFromTwoToEightPointsOutside) {
    const ScreenRect box{100, 100, 200, 150};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        bool near;
    } cases[] = {
        {98.0f, 120, false},  {97.5f, 120, true},    {92.0f, 120, true},    // left of it
        {91.5f, 120, false},  {150, 158.0f, true},   {150, 158.5f, false},  // below
        {202.5f, 125, true},  {150, 125, false},                            // right, inside
        {92.0f, 92.0f, true}, {91.0f, 91.0f, false},                        // a corner
        {nan, 120, false},    {97.5f, nan, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(near_mark_edge(box, c.x, c.y), c.near) << c.x << "," << c.y;
    // With a left edge of 100 this point would be 5 outside and so near; the one unreadable edge
    // alone turns the answer to false.
    EXPECT_FALSE(near_mark_edge({nan, 100, 200, 150}, 95, 120));
}

// Covers the choices at their limits: no pages, a current page past the end, a reversed range, a
// range from 0, and ranges partly or wholly beyond the last page. The current page is 0 in the
// range rows because a range ignores it.
TEST(SelectedPageIndices, EachChoiceNamesItsPages) {
    using Kind = PageChoice::Kind;
    const struct {
        PageChoice choice;
        std::uint64_t current, count;
        std::vector<std::uint64_t> pages;
    } cases[] = {
        {{Kind::All}, 0, 3, {0, 1, 2}},   {{Kind::All}, 0, 0, {}},
        {{Kind::Current}, 1, 3, {1}},     {{Kind::Current}, 7, 5, {4}},
        {{Kind::Current}, 3, 0, {0}},     {{Kind::Range, 3, 2}, 0, 5, {}},
        {{Kind::Range, 0, 1}, 0, 5, {0}}, {{Kind::Range, 2, 9}, 0, 5, {1, 2, 3, 4}},
        {{Kind::Range, 7, 9}, 0, 5, {}},
    };
    // The choice is printed with a failure, as the rows share one expectation.
    for (const auto& c : cases)
        EXPECT_EQ(selected_page_indices(c.choice, c.current, c.count), c.pages)
            << static_cast<int>(c.choice.kind) << " " << c.choice.from << "-" << c.choice.to;
}

TEST(WholeBoxQuad, CornersOrderedAndUnreadableOnesReplaced) {
    EXPECT_EQ(whole_box_quad({0, 0, 200, 100}), (annot::Quad{0, 100, 200, 100, 0, 0, 200, 0}));
    // The same box given from its opposite corner has to produce the same quad.
    EXPECT_EQ(whole_box_quad({200, 100, 0, 0}), (annot::Quad{0, 100, 200, 100, 0, 0, 200, 0}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The missing x0 takes the 50 of x1, which leaves a quad of zero width at x = 50 with its full
    // height.
    EXPECT_EQ(whole_box_quad({nan, 0, 50, 80}), (annot::Quad{50, 80, 50, 80, 50, 0, 50, 0}));
}

}  // namespace
}  // namespace ts::ui
