#include "ui/chrome/tab_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ts::ui {
namespace {

TEST(TabRowPlan, WidthCapsAndArrows) {
    struct Case {
        std::vector<float> widths;
        float room;
        bool arrows;
        float room_after;
        std::optional<float> cap;
    };
    const Case cases[] = {
        {{}, 2000, false, 2000, std::nullopt},
        {{300, 300}, 2000, false, 2000, std::nullopt},
        // 10 x 180 + 9 x 4 = 1836 fits; (2000 - 36) / 10 = 196.4.
        {std::vector<float>(10, 300), 2000, false, 2000, 196.4f},
        // 20 x 180 + 19 x 4 = 3676 does not: arrows, room 1944, share 93.4 -> 180.
        {std::vector<float>(20, 300), 2000, true, 1944, 180.0f},
        // Narrow tabs keep their widths; the wide one takes what is left.
        {{100, 400, 100}, 408, false, 408, 200.0f},
        {{100, 100}, 0, true, 0, 180.0f},
    };
    for (const Case& c : cases) {
        const TabRowPlan plan = plan_tab_row(c.widths, c.room);
        EXPECT_EQ(plan.arrows, c.arrows) << c.widths.size();
        EXPECT_FLOAT_EQ(plan.room, c.room_after) << c.widths.size();
        ASSERT_EQ(plan.max_tab_width.has_value(), c.cap.has_value()) << c.widths.size();
        if (c.cap) {
            EXPECT_NEAR(*plan.max_tab_width, *c.cap, 0.01f) << c.widths.size();
        }
    }
}

TEST(TabRowPlan, NoCapWhenNothingIsTooWide) {
    // A width that is not a number leaves nothing to narrow.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(tab_width_cap(std::vector<float>{100, nan}, 50).has_value());
    EXPECT_FALSE(tab_width_cap(std::vector<float>{100, 100}, 200).has_value());
}

TEST(BringActiveIntoView, FollowsSelectionChanges) {
    const TabSelection doc5{true, 5, 3, false};
    const TabSelection doc6{true, 6, 3, false};
    const TabSelection doc5_more{true, 5, 4, false};
    const TabSelection home{false, 0, 3, false};
    const TabSelection home_fewer{false, 0, 2, false};
    const TabSelection combine{false, 0, 3, true};
    struct Case {
        std::optional<TabSelection> previous;
        TabSelection now;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, home, true},   {doc5, doc5, false},     {doc5, doc6, true},
        {doc5, doc5_more, true},      {doc5, home, true},      {home, home, false},
        {home, doc5, true},           {home, home_fewer, true}, {home, combine, true},
        {combine, home, true},        {combine, combine, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bring_active_into_view(c.previous, c.now), c.expected)
            << c.now.document_id << " " << c.now.tab_count << " " << c.now.combine_active;
    }
}

std::vector<TabRect> row(std::vector<std::size_t> indexes) {
    std::vector<TabRect> tabs;
    float x = 0;
    for (const std::size_t index : indexes) {
        tabs.push_back({index, ImRect(x, 0, x + 100, 38)});
        x += 104;
    }
    return tabs;
}

TEST(TabDrop, CountsCentresAndTranslatesToTabIndexes) {
    const auto tabs = row({0, 1, 2, 3});
    // Dragging tab 0 just past the centre of tab 1 swaps them; before it, nothing.
    EXPECT_EQ(drop_count(tabs, 0, 155), 1u);
    EXPECT_EQ(drop_index(tabs, 0, 1, 4), std::optional<std::size_t>(1));
    EXPECT_EQ(drop_count(tabs, 0, 150), 0u);
    EXPECT_FALSE(drop_index(tabs, 0, 0, 4).has_value());
    // Past the last tab.
    EXPECT_EQ(drop_index(tabs, 0, drop_count(tabs, 0, 1000), 4), std::optional<std::size_t>(3));
    EXPECT_EQ(drop_index(tabs, 3, drop_count(tabs, 3, -50), 4), std::optional<std::size_t>(0));
}

TEST(TabDrop, SkippedTabDoesNotShiftTheDrop) {
    // Tab 1's document is gone: drawn are 0, 2, 3. Dropping 0 after tab 2
    // must put it behind tab 2 (index 2), not at the count (1).
    const auto tabs = row({0, 2, 3});
    const std::size_t n = drop_count(tabs, 0, 160);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(drop_index(tabs, 0, n, 4), std::optional<std::size_t>(2));
    // And dragging tab 3 to the front lands before tab 0.
    EXPECT_EQ(drop_index(tabs, 3, 0, 4), std::optional<std::size_t>(0));
}

TEST(TabDrop, MarkerStandsBetweenTabsAndInsideTheClip) {
    const auto tabs = row({0, 1, 2});
    // Over its own slot: no marker.
    EXPECT_FALSE(drop_marker_x(tabs, 1, 1, 4, 0, 500).has_value());
    // After tab 2 (right edge 308), half the spacing further.
    EXPECT_EQ(drop_marker_x(tabs, 0, 2, 4, 0, 500), std::optional<float>(310));
    // Before the first other tab.
    EXPECT_EQ(drop_marker_x(tabs, 2, 0, 4, 0, 500), std::optional<float>(1));
    // Clamped 1 inside a scrolled clip.
    EXPECT_EQ(drop_marker_x(tabs, 0, 2, 4, 0, 200), std::optional<float>(199));
    EXPECT_EQ(drop_marker_x(tabs, 2, 0, 4, 50, 200), std::optional<float>(51));
}

TEST(TabDrop, ScrollStepNearTheEnds) {
    EXPECT_EQ(drag_scroll_step(110, 100, 500), -8.0f);
    EXPECT_EQ(drag_scroll_step(300, 100, 500), 0.0f);
    EXPECT_EQ(drag_scroll_step(490, 100, 500), 8.0f);
}

}  // namespace
}  // namespace ts::ui
