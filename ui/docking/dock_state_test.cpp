/*
 * Checks the docking rules on small hand-built layouts, mostly by comparing whole trees and exact
 * error texts. The cases start from the default layout or from a lone document view, run changes
 * through the public functions and then look at the layout, the hidden list or both. They cover
 * closing and reopening, validation, refused operations, fallback places, shared floating windows
 * and the side of the tools pane. A last test pins the names, capabilities and size limits in the
 * panel table.
 */
#include "ui/docking/dock_state.hpp"

#include <gtest/gtest.h>

#include "dock/location.hpp"
#include "dock/tree.hpp"
#include "ui/docking/panel_table.hpp"

namespace ts::ui {
namespace {

using dock::DockNode;
using dock::DockOperation;
using dock::DockPlacement;
using dock::DockZone;
using dock::Location;
using dock::split_node;
using dock::SplitAxis;
using dock::SplitSize;
using dock::SplitSizeKind;
using dock::tabs_node;
constexpr PanelId C = PanelId::Canvas;
constexpr PanelId T = PanelId::Tools;
constexpr PanelId I = PanelId::Inspector;

DockPlacement zone(DockZone z) { return DockPlacement{DockPlacement::Split{z}}; }

// Success becomes an empty text, so a table can hold accepted and refused cases in one column.
std::string error_of(const DockOutcome& outcome) { return outcome ? "" : outcome.error(); }

// The return place the inspector has in the default layout: anchored to the document view, on its
// right, with the fixed 330 it had there. The validation cases alter copies of it one field at a
// time.
Location right_of_canvas() {
    return Location{std::nullopt,          C,
                    zone(DockZone::Right), SplitSize{SplitSizeKind::FixedSecond, 330.0f},
                    std::nullopt,          {C}};
}

// Closing the inspector removes the inner split, so the document view moves up to become the
// second child of the 272 split. Reopening must rebuild that inner split exactly.
TEST(DockState, InspectorClosedAndReopened) {
    DockState state = default_dock_layout();
    ASSERT_TRUE(set_panel_open(state, I, false));
    EXPECT_EQ(state.layout,
              (dock::Layout{split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 272.0f},
                                       tabs_node({T}), tabs_node({C})),
                            {}}));
    ASSERT_EQ(state.hidden.size(), 1u);
    EXPECT_EQ(state.hidden[0].first, I);
    EXPECT_EQ(state.hidden[0].second, right_of_canvas());
    ASSERT_TRUE(set_panel_open(state, I, true));
    // Equality with the default also proves that the hidden list is empty again and that the width
    // of 330 survived the round trip.
    EXPECT_EQ(state, default_dock_layout());
    // Showing a shown panel changes nothing.
    ASSERT_TRUE(set_panel_open(state, T, true));
    EXPECT_EQ(state, default_dock_layout());
}

TEST(DockState, ValidationTexts) {
    const std::string identity = "A hidden panel has an invalid or duplicate identity";
    const std::string bounded =
        "The panel layout must contain its document view and bounded hidden panels";
    // Only the document view is in this layout, so the tools and the inspector can be listed as
    // hidden without also being shown.
    const auto with_hidden = [](std::vector<std::pair<PanelId, Location>> hidden) {
        DockState state = default_dock_layout();
        state.layout = dock::Layout{tabs_node({C}), {}};
        state.hidden = std::move(hidden);
        return state;
    };
    Location over_canvas = right_of_canvas();
    over_canvas.placement = DockPlacement{DockPlacement::Tab{}};
    Location center_of_canvas = right_of_canvas();
    center_of_canvas.placement = zone(DockZone::Center);
    Location left_of_canvas = right_of_canvas();
    left_of_canvas.placement = zone(DockZone::Left);
    // Anchored to the inspector, which the single-panel layout lacks. The trial restore misses its
    // destination, and validation accepts that.
    Location anchor_gone = right_of_canvas();
    anchor_gone.anchor = I;
    anchor_gone.sibling = {I};
    // Starts from the left-hand place so that it passes the rule about the document view and fails
    // only on its ratio of 3.0.
    Location bad_size = left_of_canvas;
    bad_size.size = SplitSize{SplitSizeKind::Ratio, 3.0f};
    struct Case {
        const char* name;
        DockState state;
        std::string expected;
    };
    // Several cases break more than one rule and so fix the order of the checks. Four hidden pairs
    // include the canvas twice, yet the size limit is reported first. A floating canvas counts as
    // shown, so it passes the first canvas check and fails on the floating one. The last case has
    // active index 4 in a group of one tab, which the layout model refuses before the
    // application's rules are reached.
    const Case cases[] = {
        {"default", default_dock_layout(), ""},
        {"no canvas", DockState{dock::Layout{tabs_node({T}), {}}, {}}, bounded},
        {"four hidden pairs",
         with_hidden({{T, left_of_canvas},
                      {I, right_of_canvas()},
                      {C, left_of_canvas},
                      {C, left_of_canvas}}),
         bounded},
        {"canvas floats",
         DockState{dock::Layout{tabs_node({T}), {dock::Floating{{C}, 0, {0, 0, 10, 10}}}}, {}},
         "The document view cannot float"},
        {"canvas shares", DockState{dock::Layout{tabs_node({T, C}), {}}, {}},
         "The document view cannot share a tab group"},
        {"canvas collapsed",
         DockState{dock::Layout{DockNode{DockNode::Stack{{{C, true, std::nullopt}}}}, {}}, {}},
         "The document view cannot be collapsed"},
        {"hidden canvas", with_hidden({{C, left_of_canvas}}), identity},
        {"hidden and shown", DockState{default_dock_layout().layout, {{T, left_of_canvas}}},
         identity},
        {"hidden twice", with_hidden({{T, left_of_canvas}, {T, left_of_canvas}}), identity},
        {"tab over canvas", with_hidden({{T, over_canvas}}),
         "A hidden panel cannot restore over the document view"},
        {"center of canvas", with_hidden({{T, center_of_canvas}}),
         "A hidden panel cannot restore over the document view"},
        {"left of canvas", with_hidden({{T, left_of_canvas}}), ""},
        {"anchor gone", with_hidden({{T, anchor_gone}}), ""},
        {"bad size", with_hidden({{T, bad_size}}), "docking geometry is not finite and bounded"},
        {"model limit", DockState{dock::Layout{tabs_node({C}, 4), {}}, {}},
         "active docking tab is out of bounds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of(validate_dock_layout(c.state)), c.expected) << c.name;
    }
}

TEST(DockState, OperationsKeepTheApplicationRules) {
    struct Case {
        const char* name;
        DockOperation op;
        std::string expected;
    };
    // The refusals here carry the layout model's texts, not those of validate_dock_layout, because
    // the operation fails before the changed copy is validated. Moving the tools into the canvas
    // group is one example: the text about sharing a tab group never appears.
    const Case cases[] = {
        {"float canvas", DockOperation{DockOperation::Float{C, {0, 0, 100, 100}}},
         "this panel does not allow the requested docking operation"},
        {"close canvas", DockOperation{DockOperation::Close{C}},
         "this panel does not allow the requested docking operation"},
        {"tools into canvas group",
         DockOperation{DockOperation::Move{T, C, DockPlacement{DockPlacement::Tab{}}}},
         "this panel does not allow the requested docking operation"},
        {"stack flag of a tab group", DockOperation{DockOperation::SetStackOpen{C, false}},
         "source panel is not present in the docking layout"},
        {"tools floats", DockOperation{DockOperation::Float{T, {0, 0, 100, 100}}}, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh state, so the accepted float at the end of the table cannot
        // affect another case.
        DockState state = default_dock_layout();
        EXPECT_EQ(error_of(run_dock_operation(state, c.op)), c.expected) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(state, default_dock_layout()) << c.name;
        }
    }
    // Closing remembers the place, opening forgets it.
    DockState state = default_dock_layout();
    // Closing leaves one entry. OpenAt then names its own destination below the inspector, so the
    // remembered place is dropped unused.
    ASSERT_TRUE(run_dock_operation(state, DockOperation{DockOperation::Close{T}}));
    ASSERT_EQ(state.hidden.size(), 1u);
    ASSERT_TRUE(run_dock_operation(
        state, DockOperation{DockOperation::OpenAt{T, I, zone(DockZone::Bottom)}}));
    EXPECT_TRUE(state.hidden.empty());
}

// Each panel is anchored to the other, and neither is in the layout, so restoring cannot succeed
// in either pass.
TEST(DockState, OpeningFallsBackBesideTheDocumentView) {
    // The remembered anchor is gone: tools return on the left of the
    // document view, the inspector on its right.
    for (const PanelId panel : {T, I}) {
        DockState state{dock::Layout{tabs_node({C}), {}}, {}};
        Location gone{std::nullopt, panel == T ? I : T, zone(DockZone::Left),
                      std::nullopt, std::nullopt,       {}};
        state.hidden.emplace_back(panel, gone);
        // A lost anchor must still count as valid, otherwise set_panel_open would refuse the state
        // before reaching its fallback.
        ASSERT_TRUE(validate_dock_layout(state));
        ASSERT_TRUE(set_panel_open(state, panel, true));
        const DockNode fresh = tabs_node({panel});
        const DockNode canvas = tabs_node({C});
        // The remembered zone is Left for both panels, yet the inspector comes back on the right.
        // This shows that the fallback picks its own side and a ratio of 0.5 instead of reusing
        // the old place.
        EXPECT_EQ(
            state.layout.root,
            panel == T
                ? split_node(SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f}, fresh, canvas)
                : split_node(SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f}, canvas, fresh));
        EXPECT_TRUE(state.hidden.empty());
    }
}

// While the inspector stays in the window, the tools rejoin it at their old index 0 and become the
// active tab again, giving the order tools, inspector.
TEST(DockState, SharedFloatingWindow) {
    const dock::DockRect rect{40, 50, 300, 200};
    DockState state{dock::Layout{tabs_node({C}), {dock::Floating{{T, I}, 0, rect}}}, {}};
    const DockState start = state;
    ASSERT_TRUE(set_panel_open(state, T, false));
    ASSERT_TRUE(set_panel_open(state, T, true));
    EXPECT_EQ(state.layout.floating[0].panels, (std::vector{T, I})) << "before its follower";
    EXPECT_EQ(state.layout.floating[0].active, 0u);
    // The other panel docked meanwhile: a window of its own at the old place.
    state = start;
    ASSERT_TRUE(set_panel_open(state, T, false));
    // Docking the inspector empties the shared window while the tools are hidden, so the anchor
    // they remember is no longer floating. Reopening drops that anchor, and the new window takes
    // the remembered rectangle.
    ASSERT_TRUE(
        run_dock_operation(state, DockOperation{DockOperation::Move{I, C, zone(DockZone::Right)}}));
    ASSERT_TRUE(set_panel_open(state, T, true));
    ASSERT_EQ(state.layout.floating.size(), 1u);
    EXPECT_EQ(state.layout.floating[0], (dock::Floating{{T}, 0, rect}));
}

TEST(DockState, ToolsPanelSide) {
    EXPECT_FALSE(tools_panel_side(default_dock_layout()));
    // Right with the inspector docked: right of the inspector.
    DockState docked = default_dock_layout();
    // Taking the tools out of the left removes the 272 split. The inspector's slot is then halved,
    // so the fixed 330 now covers inspector and tools together.
    ASSERT_TRUE(set_tools_panel_side(docked, true));
    EXPECT_TRUE(tools_panel_side(docked));
    EXPECT_EQ(
        docked.layout.root,
        split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f}, tabs_node({C}),
                   split_node(SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f}, tabs_node({I}),
                              tabs_node({T}))));
    DockState floating = default_dock_layout();
    // A floating pane has no side, so the answer is false wherever its window lies.
    ASSERT_TRUE(
        run_dock_operation(floating, DockOperation{DockOperation::Float{T, {0, 0, 300, 300}}}));
    EXPECT_FALSE(tools_panel_side(floating));

    // Right with the inspector closed: right of the document view.
    DockState state = default_dock_layout();
    // Without a docked inspector the move targets the document view, so the two share the root
    // split at a ratio of 0.5.
    ASSERT_TRUE(set_panel_open(state, I, false));
    ASSERT_TRUE(set_tools_panel_side(state, true));
    EXPECT_TRUE(tools_panel_side(state));
    EXPECT_EQ(state.layout.root, split_node(SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f},
                                            tabs_node({C}), tabs_node({T})));
    ASSERT_TRUE(set_tools_panel_side(state, false));
    EXPECT_FALSE(tools_panel_side(state));

    // Right with the tools pane closed: it stays hidden and returns right.
    state = default_dock_layout();
    // The pane is opened, moved and closed again inside the call, so the caller sees just a
    // changed return place and still a single hidden entry.
    ASSERT_TRUE(set_panel_open(state, T, false));
    ASSERT_TRUE(set_tools_panel_side(state, true));
    EXPECT_FALSE(panel_shown(state, T));
    ASSERT_EQ(state.hidden.size(), 1u);
    EXPECT_EQ(state.hidden[0].second.placement, zone(DockZone::Right));
    EXPECT_TRUE(tools_panel_side(state));

    // Right while the inspector floats: beside the document view, since a
    // floating window cannot be split.
    state = default_dock_layout();
    ASSERT_TRUE(
        run_dock_operation(state, DockOperation{DockOperation::Float{I, {0, 0, 300, 300}}}));
    ASSERT_TRUE(set_tools_panel_side(state, true));
    EXPECT_TRUE(tools_panel_side(state));
    EXPECT_EQ(state.layout.root, split_node(SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.5f},
                                            tabs_node({C}), tabs_node({T})));
    // The inspector's window must survive, as only the tools were to move.
    EXPECT_EQ(state.layout.floating.size(), 1u);
}

// Names are matched exactly: "tools" is found, while the capitalised "Canvas" is refused and
// quoted in the error. The document view keeps default capabilities, whereas the inspector has all
// four switched on.
TEST(DockPanelTable, NamesTitlesAndLimits) {
    EXPECT_EQ(panel_id_name(I), "inspector");
    EXPECT_EQ(parse_panel_name("tools"), T);
    EXPECT_EQ(parse_panel_name("Canvas").error(), "Unknown panel: Canvas");
    EXPECT_EQ(panel_title(C), "Document");
    EXPECT_EQ(panel_capabilities(C), (dock::PanelCapabilities{}));
    EXPECT_EQ(panel_capabilities(I), (dock::PanelCapabilities{true, true, true, true}));
    EXPECT_EQ(panel_size_limits(T), (PanelSizeLimits{240, 120, 520, 1'000'000}));
    EXPECT_EQ(panel_size_limits(I), (PanelSizeLimits{260, 120, 520, 1'000'000}));
    EXPECT_EQ(panel_size_limits(C), (PanelSizeLimits{160, 160, 1'000'000, 1'000'000}));
}

}  // namespace
}  // namespace ts::ui
