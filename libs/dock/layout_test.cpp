/*
 * Checks the docking layout operations on small hand-built trees and windows: validation, panel
 * collection, removal, insertion, and remembering and restoring a place. Most tests walk a table
 * of named cases, copy the starting layout, run one operation on the copy and compare the whole
 * result by value. Refused operations must also leave the layout unchanged. The location tests
 * depend on order: the place is read while the panel is still in the layout, then the panel is
 * removed, then restored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

#include "dock/location.hpp"
#include "dock/tree.hpp"
#include "dock/testing/dock_fixtures.hpp"
#include "dock/validate.hpp"

namespace ts::dock {
namespace {

using namespace fixtures;

// A chain of splits `depth` levels deep whose deepest level holds the panel.
DockNode chain(std::size_t depth, PanelId panel) {
    // Depth 1 is this leaf alone, so the loop adds depth - 1 splits: chain(64, C) is 63 splits
    // above one tab group.
    DockNode node = tabs_node({panel});
    for (std::size_t level = 1; level < depth; ++level) {
        // The other child is an empty group, so the chain holds its panel once and cannot fail as
        // a duplicate.
        node = split_node(SplitAxis::Vertical, ratio(0.5f), std::move(node), tabs_node({}));
    }
    return node;
}

// Turns a validation result into an optional code, where nullopt means valid, so that accepted and
// refused layouts fit the same column of a table.
std::optional<DockError> code_of(const Layout& layout) {
    const auto result = validate_layout(layout);
    if (result) return std::nullopt;
    return result.error();
}

TEST(DockValidate, LimitsAndCodes) {
    // NaN compares false with both ends of a range, so a check that merely rejects values below or
    // above the bounds would let it through. The cases below try it as a ratio, a fixed extent and
    // a window height.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto with_size = [](SplitSize size) {
        // Two different panels with valid active indices, so the size is the one thing that can be
        // refused.
        return Layout{split_node(SplitAxis::Horizontal, size, tabs_node({C}), tabs_node({T})), {}};
    };
    const auto floating = [](DockRect rect, std::vector<PanelId> panels, std::uint64_t active) {
        // The tree already holds C, so a window given C is a duplicate while one given T is not.
        return Layout{tabs_node({C}), {Floating{std::move(panels), active, rect}}};
    };
    struct Case {
        const char* name;
        Layout layout;
        std::optional<DockError> expected;
    };
    // One window more than kMaxFloatingWindows. These windows have no panels, which by itself
    // gives BadGeometry, so the expected LimitExceeded also shows that the count is checked before
    // the contents.
    std::vector<Floating> many_windows(4097, Floating{{}, 0, {0, 0, 10, 10}});
    // Bounds are tried from both sides: ratio 1 and extent 1e6 pass, 1.01 and -1 fail, and -0.0f
    // passes because it equals zero. An empty tab group accepts active 0 but not 1. A window may
    // start at x = -1e6, yet its width must be above 0 and it needs a panel. The group of 4097
    // equal panels is also full of duplicates, so its code shows that the group size is tested
    // first.
    const Case cases[] = {
        {"empty", Layout{}, std::nullopt},
        {"default", app_default(), std::nullopt},
        {"empty tabs active 0", Layout{tabs_node({}, 0), {}}, std::nullopt},
        {"empty tabs active 1", Layout{tabs_node({}, 1), {}}, DockError::ActiveOutOfBounds},
        {"active past end", Layout{tabs_node({C, T}, 2), {}}, DockError::ActiveOutOfBounds},
        {"ratio 1", with_size(ratio(1.0f)), std::nullopt},
        {"ratio -0", with_size(ratio(-0.0f)), std::nullopt},
        {"fixed first 1e6", with_size({SplitSizeKind::FixedFirst, 1'000'000.0f}), std::nullopt},
        {"ratio 1.01", with_size(ratio(1.01f)), DockError::BadGeometry},
        {"fixed second -1", with_size({SplitSizeKind::FixedSecond, -1.0f}), DockError::BadGeometry},
        {"ratio nan", with_size(ratio(nan)), DockError::BadGeometry},
        {"fixed first nan", with_size({SplitSizeKind::FixedFirst, nan}), DockError::BadGeometry},
        {"fixed first inf", with_size({SplitSizeKind::FixedFirst, inf}), DockError::BadGeometry},
        {"64 levels", Layout{chain(64, C), {}}, std::nullopt},
        {"65 levels", Layout{chain(65, C), {}}, DockError::LimitExceeded},
        {"panel twice in tree", Layout{tabs_node({C, C}), {}}, DockError::DuplicatePanel},
        {"tree and window", floating({0, 0, 100, 100}, {C}, 0), DockError::DuplicatePanel},
        {"window without panels", floating({0, 0, 100, 100}, {}, 0), DockError::BadGeometry},
        {"window active out", floating({0, 0, 100, 100}, {T}, 1), DockError::ActiveOutOfBounds},
        {"window width 0", floating({0, 0, 0, 100}, {T}, 0), DockError::BadGeometry},
        {"window x 2e6", floating({2'000'000, 0, 10, 10}, {T}, 0), DockError::BadGeometry},
        {"window x -1e6", floating({-1'000'000, 0, 10, 10}, {T}, 0), std::nullopt},
        {"window height nan", floating({0, 0, 10, nan}, {T}, 0), DockError::BadGeometry},
        {"stack height -1", Layout{stack_node({{T, true, -1.0f}}), {}}, DockError::BadGeometry},
        {"stack height 1e6", Layout{stack_node({{T, false, 1e6f}}), {}}, std::nullopt},
        {"stack twice", Layout{stack_node({{T, true, {}}, {T, true, {}}}), {}},
         DockError::DuplicatePanel},
        {"group of 4097", Layout{tabs_node(std::vector<PanelId>(4097, T)), {}},
         DockError::LimitExceeded},
        {"4097 windows", Layout{std::nullopt, many_windows}, DockError::LimitExceeded},
        // Walk order decides: the duplicate of the first child comes before the
        // depth limit of the second.
        {"limit before duplicate",
         Layout{split_node(SplitAxis::Vertical, ratio(0.5f), tabs_node({C, C}), chain(65, T)), {}},
         DockError::DuplicatePanel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(code_of(c.layout), c.expected) << c.name;
    }
}

// Isolates the node count from the depth limit: the trees here are 13 and 14 deep, far below 64.
TEST(DockValidate, NodeCountLimit) {
    // A balanced tree of 8191 nodes, 13 deep, passes; one split more fails.
    std::function<DockNode(int)> balanced = [&](int depth) {
        // The leaves are empty groups, because thousands of leaves with panels would repeat a
        // panel.
        if (depth == 1) return tabs_node({});
        return split_node(SplitAxis::Horizontal, ratio(0.5f), balanced(depth - 1),
                          balanced(depth - 1));
    };
    // balanced(13) has 2^13 - 1 = 8191 nodes, one below kMaxTreeNodes.
    Layout layout{balanced(13), {}};
    EXPECT_TRUE(validate_layout(layout));
    // Adds two nodes, the new split and its empty second child, which gives 8193. The old root is
    // moved into the argument before the assignment replaces it.
    layout.root =
        split_node(SplitAxis::Horizontal, ratio(0.5f), std::move(*layout.root), tabs_node({}));
    EXPECT_EQ(code_of(layout), DockError::LimitExceeded);
}

TEST(DockValidate, ErrorTexts) {
    const std::pair<DockError, std::string_view> texts[] = {
        {DockError::LimitExceeded, "docking layout exceeds its size or depth limit"},
        {DockError::DuplicatePanel, "panel occurs in more than one docking location"},
        {DockError::SourceMissing, "source panel is not present in the docking layout"},
        {DockError::DestinationMissing, "docking destination is no longer present"},
        {DockError::ActiveOutOfBounds, "active docking tab is out of bounds"},
        {DockError::BadGeometry, "docking geometry is not finite and bounded"},
        {DockError::UnsupportedPlacement, "docking destination does not support this placement"},
        {DockError::NotAllowed, "this panel does not allow the requested docking operation"},
    };
    for (const auto& [code, text] : texts) {
        // A scoped enum has no stream output of its own, so the number is printed to identify the
        // failing code.
        EXPECT_EQ(dock_error_text(code), text) << static_cast<int>(code);
    }
}

TEST(DockPanels, CollectWalkOrderAndBounds) {
    EXPECT_TRUE(collect_layout_panels(Layout{}).empty());
    EXPECT_EQ(collect_layout_panels(app_default()), (std::vector{T, C, I}));
    // The tree before the windows, each window's panels in order.
    Layout windows{tabs_node({C}), {Floating{{I, T}, 1, {0, 0, 1, 1}}}};
    EXPECT_EQ(collect_layout_panels(windows), (std::vector{C, I, T}));
    // An unvalidated group far above the limit is cut at 4096 panels.
    const Layout huge{tabs_node(std::vector<PanelId>(100'000, T)), {}};
    // The panels are 100,000 copies of T, so a size of 4096 also shows that repeats are kept and
    // counted.
    EXPECT_EQ(collect_layout_panels(huge).size(), kMaxPanels);
    EXPECT_EQ(first_panel(*app_default().root), T);
    // A group without panels has no first panel, which is reported as nullopt.
    EXPECT_EQ(first_panel(tabs_node({})), std::nullopt);
    EXPECT_EQ(subtree_panels(*app_default().root), (std::vector{T, C, I}));
}

TEST(DockPanels, SameGroup) {
    Layout layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}),
                             stack_node({{T, true, {}}, {I, false, {}}})),
                  {}};
    // One entry is open and the other closed; sharing the stack is what counts.
    EXPECT_TRUE(same_group(layout, T, I));
    // The two sides of a split are separate groups, even though they have the same parent.
    EXPECT_FALSE(same_group(layout, C, T));
    layout = Layout{tabs_node({C}), {Floating{{T, I}, 0, {0, 0, 10, 10}}}};
    // A window's panels form a group too, and the order of the arguments does not matter.
    EXPECT_TRUE(same_group(layout, I, T));
}

TEST(DockRemove, KeepsActiveAndCollapsesSplits) {
    struct Case {
        const char* name;
        Layout before;
        PanelId panel;
        Layout after;
    };
    const Case cases[] = {
        {"active tab removed", Layout{tabs_node({T, I}, 0), {}}, T, Layout{tabs_node({I}, 0), {}}},
        {"other tab removed", Layout{tabs_node({C, T, I}, 2), {}}, T,
         Layout{tabs_node({C, I}, 1), {}}},
        {"last active removed", Layout{tabs_node({C, T, I}, 2), {}}, I,
         Layout{tabs_node({C, T}, 1), {}}},
        {"one side of split", app_default(), T,
         Layout{split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f},
                           tabs_node({C}), tabs_node({I})),
                {}}},
        {"only panel", Layout{tabs_node({C}), {}}, C, Layout{}},
        {"stack entry", Layout{stack_node({{T, false, 50.0f}, {I, true, {}}}), {}}, T,
         Layout{stack_node({{I, true, {}}}), {}}},
        {"floating", Layout{std::nullopt, {Floating{{T, I}, 1, {0, 0, 5, 5}}}}, I,
         Layout{std::nullopt, {Floating{{T}, 0, {0, 0, 5, 5}}}}},
        {"floating emptied", Layout{tabs_node({C}), {Floating{{T}, 0, {0, 0, 5, 5}}}}, T,
         Layout{tabs_node({C}), {}}},
    };
    for (const Case& c : cases) {
        // remove_panel edits its argument in place, so each row works on a copy.
        Layout layout = c.before;
        EXPECT_TRUE(remove_panel(layout, c.panel)) << c.name;
        EXPECT_EQ(layout, c.after) << c.name;
    }
    Layout stacked{stack_node({{T, false, 50.0f}}), {}};
    // The removed entry keeps its open flag and height, so it can be handed on to an insertion.
    EXPECT_EQ(remove_panel(stacked, T), (StackEntry{T, false, 50.0f}));
    Layout untouched{tabs_node({C}), {}};
    // A panel that is not there gives nullopt, and the layout must stay equal to what it was.
    EXPECT_EQ(remove_panel(untouched, T), std::nullopt);
    EXPECT_EQ(untouched, (Layout{tabs_node({C}), {}}));
}

TEST(DockInsert, Placements) {
    const DockPlacement left{DockPlacement::Split{DockZone::Left}};
    const DockPlacement center{DockPlacement::Split{DockZone::Center}};
    const DockPlacement bottom{DockPlacement::Split{DockZone::Bottom}};
    const DockPlacement tab_end{DockPlacement::Tab{}};
    const DockPlacement before_c{DockPlacement::Tab{C}};
    // Closed and with a height, so a stack that dropped either value would show it. A tab group
    // stores just the panel id, so there both are lost.
    const StackEntry tools{T, false, 40.0f};
    struct Case {
        const char* name;
        Layout before;
        PanelId target;
        DockPlacement placement;
        std::optional<DockError> error;
        Layout after;
    };
    // A window with one panel, used by an accepted and a refused case.
    const Layout window{tabs_node({C}), {Floating{{I}, 0, {0, 0, 50, 50}}}};
    // Left puts the new group first in a horizontal split and bottom puts it second in a vertical
    // one, each at ratio 0.5. Inserting into a tab group makes the new panel active: T placed
    // before C in {I, C} gives {I, T, C} with active 1, and at the end gives active 2. A window
    // takes a panel into its group but refuses a side placement, since Floating holds a flat list
    // and no tree.
    const Case cases[] = {
        {"left of canvas", Layout{tabs_node({C}), {}}, C, left, std::nullopt,
         Layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({T}), tabs_node({C})),
                {}}},
        {"below a stack", Layout{stack_node({{C, true, {}}}), {}}, C, bottom, std::nullopt,
         Layout{split_node(SplitAxis::Vertical, ratio(0.5f), stack_node({{C, true, {}}}),
                           tabs_node({T})),
                {}}},
        {"center after target", Layout{tabs_node({C, I}), {}}, C, center, std::nullopt,
         Layout{tabs_node({C, T, I}, 1), {}}},
        {"tab before", Layout{tabs_node({I, C}), {}}, I, before_c, std::nullopt,
         Layout{tabs_node({I, T, C}, 1), {}}},
        {"tab end", Layout{tabs_node({I, C}), {}}, I, tab_end, std::nullopt,
         Layout{tabs_node({I, C, T}, 2), {}}},
        {"stack keeps entry", Layout{stack_node({{C, true, {}}}), {}}, C, tab_end, std::nullopt,
         Layout{stack_node({{C, true, {}}, tools}), {}}},
        {"window center", window, I, center, std::nullopt,
         Layout{tabs_node({C}), {Floating{{I, T}, 1, {0, 0, 50, 50}}}}},
        {"window left", window, I, left, DockError::UnsupportedPlacement, window},
        {"no root", Layout{}, C, tab_end, DockError::DestinationMissing, Layout{}},
        {"target absent", Layout{tabs_node({C}), {}}, I, tab_end, DockError::DestinationMissing,
         Layout{tabs_node({C}), {}}},
    };
    for (const Case& c : cases) {
        Layout layout = c.before;
        const auto result = insert_panel(layout, tools, c.target, c.placement);
        // Success becomes nullopt, so both outcomes compare with the same column.
        EXPECT_EQ(result ? std::nullopt : std::optional(result.error()), c.error) << c.name;
        // For the refused rows the expected layout equals the starting one, so this also checks
        // that a failure changes nothing.
        EXPECT_EQ(layout, c.after) << c.name;
    }
}

// The round trip must rebuild the tree exactly, including split sizes, although removal collapses
// the split that held the panel.
TEST(DockLocation, HideAndRestoreGivesTheSameTree) {
    const Layout start = app_default();
    struct Case {
        PanelId panel;
        Location expected;
    };
    const Case cases[] = {
        {T,
         Location{std::nullopt, C, DockPlacement{DockPlacement::Split{DockZone::Left}},
                  SplitSize{SplitSizeKind::FixedFirst, 272.0f}, std::nullopt, std::vector{C, I}}},
        {I, Location{std::nullopt, C, DockPlacement{DockPlacement::Split{DockZone::Right}},
                     SplitSize{SplitSizeKind::FixedSecond, 330.0f}, std::nullopt, std::vector{C}}},
    };
    for (const Case& c : cases) {
        Layout layout = start;
        // Must run before the removal, which destroys the split and the neighbours it reads.
        const auto location = location_of(layout, c.panel);
        ASSERT_TRUE(location);
        EXPECT_EQ(*location, c.expected);
        ASSERT_TRUE(remove_panel(layout, c.panel));
        ASSERT_TRUE(restore_panel(layout, c.panel, *location));
        EXPECT_EQ(layout, start);
    }
    // A panel that is not in the layout has no location.
    EXPECT_EQ(location_of(Layout{tabs_node({C}), {}}, T), std::nullopt);
}

TEST(DockLocation, GroupsStacksAndWindows) {
    // Tab neighbours: the first other panel and the one after.
    Layout tabs{tabs_node({C, T, I}, 0), {}};
    // T returns to the group of C, in front of I. Nothing about a split or a stack is recorded,
    // because the group itself outlives the removal.
    EXPECT_EQ(location_of(tabs, T), (Location{std::nullopt,
                                              C,
                                              DockPlacement{DockPlacement::Tab{I}},
                                              std::nullopt,
                                              std::nullopt,
                                              {}}));
    // A stack remembers open and height, and restores them.
    const Layout stacked{split_node(SplitAxis::Vertical, ratio(0.25f), tabs_node({C}),
                                    stack_node({{T, false, 80.0f}})),
                         {}};
    Layout layout = stacked;
    const auto location = location_of(layout, T);
    ASSERT_TRUE(location);
    // The flag and height have to travel in the location, since the stack vanishes with its single
    // entry.
    EXPECT_EQ(location->stack, (StackState{false, 80.0f}));
    remove_panel(layout, T);
    ASSERT_TRUE(restore_panel(layout, T, *location));
    // Equality also covers the 0.25 ratio and the vertical axis of the split that collapsed in
    // between.
    EXPECT_EQ(layout, stacked);
    // A window's panel returns before the panel that followed it.
    const Layout window{tabs_node({C}), {Floating{{T, I}, 0, {1, 2, 30, 40}}}};
    layout = window;
    const auto in_window = location_of(layout, T);
    ASSERT_TRUE(in_window);
    // The window's rectangle marks the place as floating; a docked place leaves this field empty.
    EXPECT_EQ(in_window->floating, (DockRect{1, 2, 30, 40}));
    remove_panel(layout, T);
    ASSERT_TRUE(restore_panel(layout, T, *in_window));
    // This compares the panel order alone, not the active index.
    EXPECT_EQ(layout.floating.front().panels, (std::vector{T, I}));
}

TEST(DockLocation, RestoreRefusals) {
    // A location that is consistent in itself: the sibling list contains the anchor. The variants
    // below each spoil one aspect of it.
    const Location left_of_canvas{std::nullopt,
                                  C,
                                  DockPlacement{DockPlacement::Split{DockZone::Left}},
                                  std::nullopt,
                                  std::nullopt,
                                  std::vector{C}};
    struct Case {
        const char* name;
        Layout layout;
        PanelId panel;
        Location location;
        DockError error;
    };
    Location bad_size = left_of_canvas;
    // A ratio has to lie in 0..1.
    bad_size.size = SplitSize{SplitSizeKind::Ratio, 2.0f};
    Location repeated = left_of_canvas;
    // The list becomes {C, C}, and a panel cannot occur twice in one subtree.
    repeated.sibling.assign(2, C);
    Location without_anchor = left_of_canvas;
    // The list becomes {I}, which no longer contains the anchor C.
    without_anchor.sibling.assign(1, I);
    Location no_anchor_docked = left_of_canvas;
    // Refused when the layout has a root, but accepted at the end of this test, where the layout
    // is empty.
    no_anchor_docked.anchor.reset();
    Location bad_rect = left_of_canvas;
    // The negative width is reported as bad geometry, although no such window exists either.
    bad_rect.floating = DockRect{0, 0, -1, 10};
    Location lost_window = left_of_canvas;
    // The rectangle is valid, but the layout has no window. That C is present in the tree does not
    // help, so the destination counts as missing.
    lost_window.floating = DockRect{0, 0, 10, 10};
    lost_window.placement = DockPlacement{DockPlacement::Tab{}};
    // The row with active 3 in a group of one panel shows that the layout itself is validated too
    // and that its own error code comes back. The anchor row has a good location whose C is no
    // longer in the layout.
    const Case cases[] = {
        {"already shown", Layout{tabs_node({C, T}), {}}, T, left_of_canvas,
         DockError::DuplicatePanel},
        {"invalid layout", Layout{tabs_node({C}, 3), {}}, T, left_of_canvas,
         DockError::ActiveOutOfBounds},
        {"bad size", Layout{tabs_node({C}), {}}, T, bad_size, DockError::BadGeometry},
        {"repeated sibling", Layout{tabs_node({C}), {}}, T, repeated,
         DockError::UnsupportedPlacement},
        {"sibling without anchor", Layout{tabs_node({C}), {}}, T, without_anchor,
         DockError::UnsupportedPlacement},
        {"anchor gone", Layout{tabs_node({I}), {}}, T, left_of_canvas,
         DockError::DestinationMissing},
        {"no anchor, root present", Layout{tabs_node({C}), {}}, T, no_anchor_docked,
         DockError::DestinationMissing},
        {"bad rect", Layout{tabs_node({C}), {}}, T, bad_rect, DockError::BadGeometry},
        {"window gone", Layout{tabs_node({C}), {}}, T, lost_window, DockError::DestinationMissing},
    };
    for (const Case& c : cases) {
        Layout layout = c.layout;
        const auto result = restore_panel(layout, c.panel, c.location);
        // Stops the test on an unexpected success, because error() may be called only on a failed
        // result.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
        EXPECT_EQ(layout, c.layout) << c.name;
    }
    // Without anchor into an empty layout the panel becomes the root.
    Layout empty;
    ASSERT_TRUE(restore_panel(empty, T, no_anchor_docked));
    // With no tree to split, the Left zone and the sibling list have no effect: T ends up alone in
    // a tab group.
    EXPECT_EQ(empty, (Layout{tabs_node({T}), {}}));
}

}  // namespace
}  // namespace ts::dock
