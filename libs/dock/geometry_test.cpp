/*
 * Runs tables of small rectangles and widths through the geometry functions and compares the
 * results with values worked out by hand. The drag test feeds split_layout's result into
 * split_size_from_drag, so it depends on both. Bad input is tried in most groups, to check that it
 * is refused or replaced as each function promises.
 */
#include "dock/geometry.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ts::dock {
namespace {

// NaN fails every ordered comparison, so a range check written the wrong way round would let it
// through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(SplitLayout, DividesTheExtent) {
    // The three expected values are measured along the split axis, so in the vertical case they
    // are heights.
    struct Case {
        Rect rect;
        SplitAxis axis;
        SplitSize size;
        float min_extent;
        float first_width, gap_width, second_width;
    };
    // Each case runs with a gap of 4. In the second one, 1000 - 4 - 330 leaves 666 for the first
    // part; in the last, a quarter of 100 is 25.
    const Case cases[] = {
        {{0, 0, 1000, 500},
         SplitAxis::Horizontal,
         {SplitSizeKind::FixedFirst, 272},
         0,
         272,
         4,
         724},
        {{0, 0, 1000, 500},
         SplitAxis::Horizontal,
         {SplitSizeKind::FixedSecond, 330},
         0,
         666,
         4,
         330},
        {{0, 0, 104, 50}, SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f}, 0, 50, 4, 50},
        // A minimum above half the available extent gives both halves.
        {{0, 0, 104, 50}, SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 5}, 80, 50, 4, 50},
        {{0, 0, 50, 104}, SplitAxis::Vertical, {SplitSizeKind::Ratio, 0.25f}, 0, 25, 4, 75},
    };
    for (const Case& c : cases) {
        const auto layout = split_layout(c.rect, c.axis, c.size, 4, c.min_extent);
        ASSERT_TRUE(layout);
        const bool h = c.axis == SplitAxis::Horizontal;
        EXPECT_FLOAT_EQ(h ? layout->first.width() : layout->first.height(), c.first_width);
        EXPECT_FLOAT_EQ(h ? layout->separator.width() : layout->separator.height(), c.gap_width);
        EXPECT_FLOAT_EQ(h ? layout->second.width() : layout->second.height(), c.second_width);
        EXPECT_FLOAT_EQ(layout->available, (h ? c.rect.width() : c.rect.height()) - 4);
    }
}

TEST(SplitLayout, RefusesBadInput) {
    const SplitSize half{SplitSizeKind::Ratio, 0.5f};
    // Each call has one bad argument, so a missing check shows up by itself.
    EXPECT_FALSE(split_layout({0, 0, kNaN, 10}, SplitAxis::Horizontal, half, 4, 0));
    EXPECT_FALSE(split_layout({0, 0, 10, -1}, SplitAxis::Horizontal, half, 4, 0));
    EXPECT_FALSE(split_layout({0, 0, 10, 10}, SplitAxis::Horizontal, half, kInf, 0));
    EXPECT_FALSE(split_layout({0, 0, 10, 10}, SplitAxis::Horizontal, half, 4, -1));
    EXPECT_FALSE(
        split_layout({0, 0, 10, 10}, SplitAxis::Horizontal, {SplitSizeKind::Ratio, kNaN}, 4, 0));
}

TEST(SplitSizeFromDrag, KeepsTheKindAndTheRange) {
    // 1004 less the gap of 4 leaves 1000 available, which keeps the expected numbers whole.
    const Rect rect{0, 0, 1004, 100};
    struct Case {
        SplitSize size;
        float delta;
        SplitSize expected;
    };
    // A positive delta moves the separator right, so the second part shrinks from 330 to 320 while
    // a fixed first part grows. The huge deltas stop at the ends of the range.
    const Case cases[] = {
        {{SplitSizeKind::FixedSecond, 330}, 10, {SplitSizeKind::FixedSecond, 320}},
        {{SplitSizeKind::FixedFirst, 272}, 40, {SplitSizeKind::FixedFirst, 312}},
        {{SplitSizeKind::Ratio, 0.5f}, 1e6f, {SplitSizeKind::Ratio, 1.0f}},
        {{SplitSizeKind::Ratio, 0.5f}, -1e6f, {SplitSizeKind::Ratio, 0.0f}},
    };
    for (const Case& c : cases) {
        const auto layout = split_layout(rect, SplitAxis::Horizontal, c.size, 4, 0);
        ASSERT_TRUE(layout);
        // Exact equality works because these sums and quotients have no rounding in float.
        EXPECT_EQ(split_size_from_drag(*layout, c.size.kind, c.delta, 0), c.expected);
    }
    const auto layout =
        split_layout(rect, SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f}, 4, 0);
    // The minimum of 100 also holds for the second part, so the first stops at 900.
    const auto capped = split_size_from_drag(*layout, SplitSizeKind::Ratio, 1e6f, 100);
    ASSERT_TRUE(capped);
    EXPECT_FLOAT_EQ(capped->value, 900.0f / 1000.0f) << "(available - lower) / available";
    EXPECT_FALSE(split_size_from_drag(*layout, SplitSizeKind::Ratio, kNaN, 0));
    // A default layout has nothing available, and a ratio of it can't be formed.
    EXPECT_FALSE(split_size_from_drag(SplitLayout{}, SplitSizeKind::Ratio, 1, 0));
}

TEST(FitTabs, SharesOutOrOverflows) {
    const TabFit roomy = fit_tabs({100, 100, 100}, 0, 400, 40, 22);
    ASSERT_EQ(roomy.visible.size(), 3u);
    EXPECT_FLOAT_EQ(roomy.visible[2].second, 100);
    EXPECT_EQ(roomy.overflow_width, 0);

    // The minimum widths need only 120 of the 250, so all tabs stay and share the row equally: 250
    // / 3.
    const TabFit shrunk = fit_tabs({100, 100, 100}, 0, 250, 40, 22);
    ASSERT_EQ(shrunk.visible.size(), 3u);
    for (const auto& [index, width] : shrunk.visible) EXPECT_NEAR(width, 83.333f, 0.01f);
    EXPECT_TRUE(shrunk.overflow.empty());

    // The minimum widths need 120 but only 100 is there. The button takes 22, leaving 78: the kept
    // tab needs 40 and a second one would make 80. Once alone, the kept tab grows to the full 78.
    const TabFit tight = fit_tabs({100, 100, 100}, 1, 100, 40, 22);
    ASSERT_EQ(tight.visible.size(), 1u);
    EXPECT_EQ(tight.visible[0].first, 1u) << "the kept tab stays";
    EXPECT_FLOAT_EQ(tight.visible[0].second, 78);
    EXPECT_EQ(tight.overflow, (std::vector<std::size_t>{0, 2}));
    EXPECT_FLOAT_EQ(tight.overflow_width, 22);

    // 220 doesn't fit in 100, so the cap settles near 80 and affects only the wide tab.
    const TabFit narrow = fit_tabs({20, 200}, 0, 100, 40, 22);
    EXPECT_FLOAT_EQ(narrow.visible[0].second, 20) << "a narrow tab is never widened";
    const TabFit single = fit_tabs({300}, 0, 120, 40, 22);
    EXPECT_FLOAT_EQ(single.visible[0].second, 120);
    // The index 9 is past the end but is never used, because 0 + 50 fits the row.
    const TabFit odd = fit_tabs({kNaN, 50}, 9, 100, 40, 22);
    EXPECT_FLOAT_EQ(odd.visible[0].second, 0) << "non-finite counts as 0";
}

TEST(DropZone, ChoosesTheNearestEdge) {
    const Rect target{0, 0, 100, 126};  // a body of 100 below a 26-point header
    struct Case {
        float fx, fy;
        DockZone zone;
    };
    // At (0.2, 0.2) left and top are equally near and Left wins. At (0.3, 0.4) the nearest edge is
    // more than a quarter away, so the result is Center.
    const Case cases[] = {
        {0.1f, 0.5f, DockZone::Left},    {0.3f, 0.4f, DockZone::Center},
        {0.2f, 0.2f, DockZone::Left},    {0.9f, 0.5f, DockZone::Right},
        {0.5f, 0.95f, DockZone::Bottom}, {0.5f, 0.21f, DockZone::Top},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drop_zone_at(target, 0, c.fx * 100, c.fy * 126), c.zone) << c.fx << " " << c.fy;
    }
    // Without the header this point would give Top, at 10 / 126 from the upper edge.
    EXPECT_EQ(drop_zone_at(target, 26, 10, 10), DockZone::Center) << "over the header";
    EXPECT_FALSE(drop_zone_at(target, 26, 200, 10));
    EXPECT_FALSE(drop_zone_at(target, kNaN, 10, 10));
    EXPECT_FALSE(drop_zone_at({0, 0, 0, 10}, 0, 0, 5));
}

TEST(DropPreview, HalvesTheTarget) {
    const Rect target{0, 0, 100, 50};
    EXPECT_EQ(drop_preview_rect(target, DockZone::Center), target);
    EXPECT_EQ(drop_preview_rect(target, DockZone::Left), (Rect{0, 0, 50, 50}));
    EXPECT_EQ(drop_preview_rect(target, DockZone::Bottom), (Rect{0, 25, 100, 50}));
    // Center needs no midpoint, yet an infinite target is refused for it too.
    EXPECT_FALSE(drop_preview_rect({0, 0, kInf, 50}, DockZone::Center));
}

TEST(ClampRect, KeepsAWindowOnTheScreen) {
    const Rect screen{0, 0, 1920, 1080};
    // 3000 by 2000 is first shrunk to the screen's size and then moved to its corner.
    EXPECT_EQ(clamp_rect_into(screen, {100, 100, 3100, 2100}), screen);
    // The size of 200 by 200 is kept: x moves back to 1920 - 200 = 1720 and y moves from -50 to 0.
    EXPECT_EQ(clamp_rect_into(screen, {1800, -50, 2000, 150}), (Rect{1720, 0, 1920, 200}));
    // The NaN width makes both sides 1, while the finite corner (10, 10) is kept.
    EXPECT_EQ(clamp_rect_into(screen, {10, 10, kNaN, 10}), (Rect{10, 10, 11, 11}));
    const Rect bad_area{0, 0, 0, 100};
    EXPECT_EQ(clamp_rect_into(bad_area, {5, 5, 50, 50}), (Rect{5, 5, 50, 50}));
}

}  // namespace
}  // namespace ts::dock
