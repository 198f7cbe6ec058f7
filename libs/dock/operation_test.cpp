/*
 * Tests apply_layout_operation in three ways. A table runs single operations on small layouts and
 * compares the error and the whole layout afterwards; a tree built to the depth limit shows that
 * the result is validated too; random sequences check that accepted operations keep a layout valid
 * and refused ones leave it equal to what it was. The random test also sends panels through
 * location_of, remove_panel and restore_panel.
 */
#include "dock/operation.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "dock/location.hpp"
#include "dock/testing/dock_fixtures.hpp"
#include "dock/tree.hpp"

namespace ts::dock {
namespace {

using Op = DockOperation;
using namespace fixtures;

DockPlacement zone(DockZone z) { return DockPlacement{DockPlacement::Split{z}}; }
DockPlacement tab(std::optional<PanelId> before = std::nullopt) {
    return DockPlacement{DockPlacement::Tab{before}};
}
// The document view may do nothing; the other panels everything.
PanelCapabilities caps(PanelId panel) {
    // Panel C refuses tabs as well as being fixed in place, so joining its group gives NotAllowed,
    // while a split beside it is still open to the other panels.
    const bool all = panel != C;
    return {all, all, all, all};
}

// Turns the result round for the table: none means success, so it compares directly with the error
// a case expects.
std::optional<DockError> run(Layout& layout, const Op& op) {
    const auto result = apply_layout_operation(layout, op, caps);
    return result ? std::nullopt : std::optional(result.error());
}

TEST(DockOperations, EachOperation) {
    const Layout start = app_default();
    // One entry is closed with a set height and the other open with an automatic one, so a row
    // that loses or swaps entry state fails the comparison.
    const Layout stacked{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}),
                                    stack_node({{T, false, 30.0f}, {I, true, {}}})),
                         {}};
    const Layout side_tabs{
        split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}), tabs_node({T, I}, 0)), {}};
    const Layout floating_tools{
        split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f}, tabs_node({C}),
                   tabs_node({I})),
        {Floating{{T}, 0, {10, 20, 300, 400}}}};
    struct Case {
        const char* name;
        Layout before;
        Op op;
        std::optional<DockError> error;
        // Left out both for refusals and for a success that changes nothing, such as moving a
        // panel before itself in its own group.
        std::optional<Layout> after;  // none: unchanged
    };
    // Moving T left of C first removes T, which collapses the old root to the split of C and I;
    // then C's group alone is split at ratio 0.5 with T first. "close absent" closes T in its
    // window, and the emptied window goes with it. The last row has active index 5 for a single
    // panel and expects that error although the operation itself is a valid one.
    const Case cases[] = {
        {"move onto itself", start, Op{Op::Move{T, T, tab()}}, DockError::UnsupportedPlacement, {}},
        {"move before itself in group", side_tabs, Op{Op::Move{T, I, tab(T)}}, std::nullopt, {}},
        {"move before itself elsewhere",
         start,
         Op{Op::Move{T, I, tab(T)}},
         DockError::UnsupportedPlacement,
         {}},
        {"move before a stranger",
         start,
         Op{Op::Move{T, I, tab(C)}},
         DockError::DestinationMissing,
         {}},
        {"move tools left of canvas", start, Op{Op::Move{T, C, zone(DockZone::Left)}}, std::nullopt,
         Layout{split_node(
                    SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f},
                    split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({T}), tabs_node({C})),
                    tabs_node({I})),
                {}}},
        {"move into canvas group", start, Op{Op::Move{T, C, tab()}}, DockError::NotAllowed, {}},
        {"move keeps stack entry", stacked, Op{Op::Move{T, I, zone(DockZone::Center)}},
         std::nullopt,
         Layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}),
                           stack_node({{I, true, {}}, {T, false, 30.0f}})),
                {}}},
        {"float canvas", start, Op{Op::Float{C, {0, 0, 100, 100}}}, DockError::NotAllowed, {}},
        {"float width 0", start, Op{Op::Float{T, {0, 0, 0, 100}}}, DockError::BadGeometry, {}},
        {"float x 2e6", start, Op{Op::Float{T, {2e6f, 0, 10, 100}}}, DockError::BadGeometry, {}},
        {"float tools", start, Op{Op::Float{T, {10, 20, 300, 400}}}, std::nullopt, floating_tools},
        {"close canvas", start, Op{Op::Close{C}}, DockError::NotAllowed, {}},
        {"close absent", floating_tools, Op{Op::Close{T}}, std::nullopt,
         Layout{floating_tools.root, {}}},
        {"activate absent",
         Layout{tabs_node({C}), {}},
         Op{Op::Activate{T}},
         DockError::SourceMissing,
         {}},
        {"activate tab", side_tabs, Op{Op::Activate{I}}, std::nullopt,
         Layout{
             split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}), tabs_node({T, I}, 1)),
             {}}},
        {"activate in a window", Layout{tabs_node({C}), {Floating{{T, I}, 0, {0, 0, 50, 50}}}},
         Op{Op::Activate{I}}, std::nullopt,
         Layout{tabs_node({C}), {Floating{{T, I}, 1, {0, 0, 50, 50}}}}},
        {"open shown selects", stacked, Op{Op::Open{T, std::nullopt}}, std::nullopt,
         Layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}),
                           stack_node({{T, true, 30.0f}, {I, true, {}}})),
                {}}},
        {"open without anchor, root present",
         Layout{tabs_node({C}), {}},
         Op{Op::Open{T, std::nullopt}},
         DockError::DestinationMissing,
         {}},
        {"open without anchor, empty", Layout{}, Op{Op::Open{T, std::nullopt}}, std::nullopt,
         Layout{tabs_node({T}), {}}},
        {"open beside inspector", Layout{tabs_node({I}), {}}, Op{Op::Open{T, I}}, std::nullopt,
         Layout{tabs_node({I, T}, 1), {}}},
        {"open beside canvas",
         Layout{tabs_node({C}), {}},
         Op{Op::Open{T, C}},
         DockError::NotAllowed,
         {}},
        {"open at moves a shown panel", start, Op{Op::OpenAt{T, C, zone(DockZone::Left)}},
         std::nullopt,
         Layout{split_node(
                    SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f},
                    split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({T}), tabs_node({C})),
                    tabs_node({I})),
                {}}},
        {"open at, before elsewhere",
         Layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}), tabs_node({I})), {}},
         Op{Op::OpenAt{T, I, tab(C)}},
         DockError::DestinationMissing,
         {}},
        {"move floating", floating_tools, Op{Op::MoveFloating{T, {5, 5, 50, 50}}}, std::nullopt,
         Layout{floating_tools.root, {Floating{{T}, 0, {5, 5, 50, 50}}}}},
        {"move floating docked",
         start,
         Op{Op::MoveFloating{T, {5, 5, 50, 50}}},
         DockError::SourceMissing,
         {}},
        {"resize root", start, Op{Op::ResizeSplit{{}, ratio(0.25f)}}, std::nullopt,
         Layout{split_node(SplitAxis::Horizontal, ratio(0.25f), tabs_node({T}),
                           split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f},
                                      tabs_node({C}), tabs_node({I}))),
                {}}},
        {"resize through a group",
         start,
         Op{Op::ResizeSplit{{false}, ratio(0.25f)}},
         DockError::DestinationMissing,
         {}},
        {"resize ratio 1.5",
         start,
         Op{Op::ResizeSplit{{}, ratio(1.5f)}},
         DockError::BadGeometry,
         {}},
        {"resize path of 64",
         start,
         Op{Op::ResizeSplit{std::vector<bool>(64, true), ratio(0.5f)}},
         DockError::LimitExceeded,
         {}},
        {"stack open in tabs", start, Op{Op::SetStackOpen{T, false}}, DockError::SourceMissing, {}},
        {"stack open", stacked, Op{Op::SetStackOpen{I, false}}, std::nullopt,
         Layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}),
                           stack_node({{T, false, 30.0f}, {I, false, {}}})),
                {}}},
        {"stack height cleared", stacked, Op{Op::ResizeStack{T, std::nullopt}}, std::nullopt,
         Layout{split_node(SplitAxis::Horizontal, ratio(0.5f), tabs_node({C}),
                           stack_node({{T, false, {}}, {I, true, {}}})),
                {}}},
        {"stack height -1", stacked, Op{Op::ResizeStack{T, -1.0f}}, DockError::BadGeometry, {}},
        {"invalid layout refused first",
         Layout{tabs_node({C}, 5), {}},
         Op{Op::Activate{C}},
         DockError::ActiveOutOfBounds,
         {}},
    };
    for (const Case& c : cases) {
        Layout layout = c.before;
        EXPECT_EQ(run(layout, c.op), c.error) << c.name;
        // Without an expected layout the comparison is with the start, so a refused operation that
        // left a partial edit behind would fail here.
        EXPECT_EQ(layout, c.after.value_or(c.before)) << c.name;
    }
}

// The group of T is level 1, the loop adds 62 splits above it for 63 levels, and the root split
// makes 64. T stays in the first child each time, so it remains the deepest group, while the empty
// groups add depth but no panels.
TEST(DockOperations, FinalValidationRefusesTooDeep) {
    // A split of the deepest group would make the tree 65 levels deep.
    DockNode node = tabs_node({T});
    for (int level = 1; level < 63; ++level) {
        node = split_node(SplitAxis::Vertical, ratio(0.5f), std::move(node), tabs_node({}));
    }
    Layout layout{split_node(SplitAxis::Vertical, ratio(0.5f), tabs_node({C}), std::move(node)),
                  {}};
    // Shows that 64 levels are still accepted, so the LimitExceeded below comes from the changed
    // copy and not from the check of the input.
    ASSERT_TRUE(validate_layout(layout));
    const Layout before = layout;
    EXPECT_EQ(run(layout, Op{Op::OpenAt{I, T, zone(DockZone::Top)}}), DockError::LimitExceeded);
    EXPECT_EQ(layout, before);
    // The unchecked form drops the failure and leaves the layout too.
    apply_layout_operation(layout, Op{Op::OpenAt{I, T, zone(DockZone::Top)}}, kUnchecked);
    EXPECT_EQ(layout, before);
    // The capabilities in this file forbid floating C; the unchecked form does it anyway, which
    // shows that it skips that check.
    apply_layout_operation(layout, Op{Op::Float{C, {0, 0, 10, 10}}}, kUnchecked);
    EXPECT_TRUE(layout.floating.size() == 1 && layout.floating[0].panels == std::vector{C});
}

// Random operations on random valid layouts: an accepted result validates
// and a refused one leaves the layout exactly as it was.
TEST(DockOperations, RandomOperationsKeepLayoutsValid) {
    // The fixed seed makes a failure repeatable with the same standard library; the distribution's
    // mapping may differ between libraries.
    std::mt19937 random(20261218);
    const auto pick = [&](std::size_t n) {
        // The range includes both ends, hence n - 1. An n of 0 would wrap round, so callers pass
        // at least 1.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto any_panel = [&] { return static_cast<PanelId>(pick(3)); };
    const auto any_size = [&]() -> SplitSize {
        // Negative and NaN values exercise the refusals. A NaN that got into a layout would also
        // break the equality check of a later refused step, since NaN is unequal to itself.
        const float values[] = {
            0.0f, 0.5f, 1.0f, 272.0f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
        return {static_cast<SplitSizeKind>(pick(3)), values[pick(7)]};
    };
    const auto any_placement = [&]() -> DockPlacement {
        if (pick(2) == 0) return tab(pick(2) ? std::optional(any_panel()) : std::nullopt);
        return zone(static_cast<DockZone>(pick(5)));
    };
    const auto any_rect = [&]() -> DockRect {
        // One list feeds position and extent alike, so some rects have a width of 0 or an x of
        // 2e6, both of which the table above expects to be refused.
        const float values[] = {0.0f, 10.0f, 300.0f, -5.0f, 2e6f};
        return {values[pick(5)], values[pick(5)], values[pick(5)], values[pick(5)]};
    };
    const auto any_operation = [&]() -> Op {
        // One case for each alternative of the variant, with the last under default. A new
        // operation is not drawn until this count and the cases are extended.
        switch (pick(10)) {
            case 0:
                return Op{Op::Move{any_panel(), any_panel(), any_placement()}};
            case 1:
                return Op{Op::Float{any_panel(), any_rect()}};
            case 2:
                return Op{Op::Close{any_panel()}};
            case 3:
                return Op{Op::Activate{any_panel()}};
            case 4:
                return Op{
                    Op::Open{any_panel(), pick(2) ? std::optional(any_panel()) : std::nullopt}};
            case 5:
                return Op{Op::OpenAt{any_panel(), any_panel(), any_placement()}};
            case 6:
                return Op{Op::MoveFloating{any_panel(), any_rect()}};
            case 7: {
                std::vector<bool> path(pick(3));
                for (std::size_t i = 0; i < path.size(); ++i) path[i] = pick(2) == 1;
                return Op{Op::ResizeSplit{path, any_size()}};
            }
            case 8:
                return Op{Op::SetStackOpen{any_panel(), pick(2) == 1}};
            default:
                return Op{Op::ResizeStack{
                    any_panel(), pick(2) ? std::optional(any_size().value) : std::nullopt}};
        }
    };
    const auto everything = [](PanelId) { return PanelCapabilities{true, true, true, true}; };
    std::size_t accepted = 0;
    for (int run_index = 0; run_index < 300; ++run_index) {
        const Layout seeds[] = {app_default(), Layout{},
                                Layout{split_node(SplitAxis::Vertical, ratio(0.5f), tabs_node({C}),
                                                  stack_node({{T, false, 30.0f}, {I, true, {}}})),
                                       {}}};
        Layout layout = seeds[pick(3)];
        // The steps build on each other in one layout, so later ones meet trees and windows that
        // none of the seeds contains.
        for (int step = 0; step < 40; ++step) {
            const Op op = any_operation();
            const Layout before = layout;
            const auto result = pick(2) ? apply_layout_operation(layout, op, everything)
                                        : apply_layout_operation(layout, op, caps);
            if (result) {
                ++accepted;
                ASSERT_TRUE(validate_layout(layout));
                // A panel taken out and put back where it was gives a valid layout.
                for (PanelId panel : {C, T, I}) {
                    // The location is taken while the panel is still in place; the removal then
                    // happens on a separate copy, so the sequence of steps goes on undisturbed.
                    const auto location = location_of(layout, panel);
                    if (!location) continue;
                    Layout hidden = layout;
                    remove_panel(hidden, panel);
                    // A refused restore is let through: only an accepted one is checked, and only
                    // for validity, not for being equal to the layout before the removal.
                    if (restore_panel(hidden, panel, *location)) {
                        EXPECT_TRUE(validate_layout(hidden));
                    }
                }
            } else {
                ASSERT_EQ(layout, before);
            }
        }
    }
    // Keeps the test from passing on refusals alone: of 300 * 40 = 12000 steps, more than 1000
    // must be accepted, so the validity checks really run.
    EXPECT_GT(accepted, 1000u);
}

}  // namespace
}  // namespace ts::dock
