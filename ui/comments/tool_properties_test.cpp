/*
 * Renders the property controls in test ImGui frames and works them with a simulated mouse. Bar
 * draws the controls alone and looks at the tool state; BarOnDocument draws the whole tool bar
 * column over a document, so that comments and undo steps can be checked too. Most clicks are
 * aimed by arithmetic from a fixed control size and spacing, which is why both fixtures set the
 * item spacing themselves. A frame has to run before any such click, because it measures where the
 * column starts and ends.
 */
#include "ui/comments/tool_properties.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/comment_style.hpp"
#include "ui/app/tool_bar.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/testing/pointer_drag.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using K = CommentKind;
constexpr float kSpacing = 2.0f;
// The distance from one control's top to the next: 32 + 2 = 34 pixels.
constexpr float kStep = kToolPropertySize + kSpacing;

// Draws the controls for `kind` from `state`. Counted from 0 they are pin, colour, fill if the
// kind takes one, opacity, and thickness if the kind has one, so the number of a later control
// depends on the kind.
struct Bar : ::testing::Test {
    testing::WidgetFrame ui;
    CommentToolState state = default_comment_tool_state();
    CommentKind kind = K::Highlight;
    std::optional<Rgb01> picked;    // the last frame's result
    std::optional<Rgb01> reported;  // the latest result of any frame
    ImVec2 top;
    float bottom = 0;
    ImGuiID fill_id = 0;

    void frame() {
        ui.frame([&] {
            // Fixes the vertical spacing that kStep relies on, whatever the style in use.
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, kSpacing));
            top = ImGui::GetCursorScreenPos();
            // Repeats the id scope of comment_tool_properties to work out the fill control's id
            // from outside. Both strings must match the ones used there.
            ImGui::PushID("comment-tool-properties");
            fill_id = ImGui::GetID("tool-fill");
            ImGui::PopID();
            picked = comment_tool_properties(kind, state);
            // `picked` is overwritten by the next frame, while `reported` holds a colour until a
            // test resets it, so a result from the middle of several frames is not missed.
            if (picked) reported = picked;
            // The cursor has already moved past the spacing under the last control, so n controls
            // measure n * kStep.
            bottom = ImGui::GetCursorScreenPos().y;
            ImGui::PopStyleVar();
        });
    }
    void mouse(ImVec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
        frame();
    }
    // Hover, press and release take a frame apiece, because ImGui sees one mouse state per frame.
    // The colour returned is that of the release frame.
    std::optional<Rgb01> click(ImVec2 at) {
        mouse(at, false);
        mouse(at, true);
        mouse(at, false);
        return picked;
    }
    // A column 170 pixels high gives 170 / 34 = 5 controls.
    int controls() const { return static_cast<int>(std::lround((bottom - top.y) / kStep)); }
    // The centre of control n: for n = 2 that is 2 * 34 + 16 = 84 pixels below the top.
    ImVec2 control(int n) const {
        return ImVec2(top.x + kToolPropertySize / 2, top.y + n * kStep + kToolPropertySize / 2);
    }
    // The window of the topmost open popup, or nullptr when none is open.
    ImGuiWindow* popup() const {
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
    }
};

TEST_F(Bar, ControlsPerTool) {
    const K with_fill[] = {K::TextBox, K::Rectangle, K::Oval, K::Polygon, K::Cloud, K::Callout};
    const K with_thickness[] = {K::Drawing, K::Line,           K::Arrow, K::Rectangle, K::Oval,
                                K::Polygon, K::ConnectedLines, K::Cloud, K::Callout};
    // Walks through all kinds by number, so a new kind that is missing from the lists above is
    // expected to show neither fill nor thickness.
    for (std::size_t at = 0; at < kCommentKindCount; ++at) {
        kind = static_cast<K>(at);
        SCOPED_TRACE(comment_kind_command(kind));
        const bool fill = std::ranges::find(with_fill, kind) != std::end(with_fill);
        const bool thickness = std::ranges::find(with_thickness, kind) != std::end(with_thickness);
        frame();
        EXPECT_EQ(controls(), 3 + fill + thickness);
        mouse(control(2), false);
        mouse(control(2), false);
        // Position 2 holds the fill control or, for a kind without fill, the opacity button, so
        // the hovered id tells which one was drawn there.
        EXPECT_EQ(ImGui::GetCurrentContext()->HoveredId == fill_id, fill) << "the third control";
    }
}

TEST_F(Bar, PinTogglesKeepToolSelected) {
    frame();
    click(control(0));
    EXPECT_TRUE(state.keep_tool_selected);
    click(control(0));
    EXPECT_FALSE(state.keep_tool_selected);
}

TEST_F(Bar, PickingAColourChangesTheToolAndIsReported) {
    frame();
    // The click that opens the popup must not report a colour.
    EXPECT_FALSE(click(control(1)));
    ImGuiWindow* colours = popup();
    ASSERT_NE(colours, nullptr);
    // The colour popup has no heading, so its swatches begin right at the content origin.
    const ImVec2 first = colours->DC.CursorStartPos;
    // Aims 2 * 28 + 11 = 67 pixels across and 11 down, where the red swatch lies.
    const auto red = click(ImVec2(first.x + 2 * 28.0f + 11.0f, first.y + 11.0f));
    EXPECT_EQ(red, (Rgb01{0.89, 0.13, 0.13}));
    EXPECT_EQ(tool_style(state, K::Highlight).color, (Rgb01{0.89, 0.13, 0.13}));
    EXPECT_EQ(popup(), nullptr) << "the popup closes with the choice";
}

// The colour and fill controls are buttons named by their hover texts, the
// fill's saying when there is none; a click where the widget tree puts one
// opens its colours, and one on a colour there takes it.
TEST_F(Bar, ColourAndFillControlsTellTheWidgetTreeTheirNames) {
    // A kind that takes a fill, so both controls are drawn.
    kind = K::Rectangle;
    tool_style_entry(state, kind)->fill = std::nullopt;
    frame();
    const auto click_named = [&](std::string_view label) {
        // The widgets are recorded afresh for each click, since the swatches are in the tree only
        // while their popup is open.
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(ui.context(), [&] { frame(); });
        const WidgetNode* node = shown.only(WidgetRole::Button, label);
        ASSERT_NE(node, nullptr) << label;
        click(testing::centre_of(*node));
    };
    const Rgb01 red{0.89, 0.13, 0.13};
    click_named("Colour");
    click_named("Red");
    EXPECT_EQ(tool_style(state, kind).color, red);
    EXPECT_EQ(reported, red);
    // `reported` still holds the red from the tool colour, which would make the check after the
    // fill choice fail.
    reported.reset();
    click_named("Fill colour: none");
    click_named("Red");
    EXPECT_EQ(tool_style(state, kind).fill, red);
    EXPECT_FALSE(reported) << "a fill is no result";
    // The control now goes by its other name, because a fill is set.
    click_named("Fill colour");
    EXPECT_NE(popup(), nullptr) << "the fill's colours again";
}

TEST_F(Bar, OpacityShowsPerCentAndMovesInStepsOfFive) {
    EXPECT_EQ(opacity_percent(0.33), 33);
    EXPECT_EQ(opacity_percent(1.0), 100);
    // Not a multiple of 5 per cent, so rounding that happened merely by showing the slider would
    // be noticed.
    tool_style_entry(state, K::Highlight)->opacity = 0.33;
    frame();
    // Highlight takes no fill, so opacity is control 2.
    click(control(2));
    ImGuiWindow* slider = popup();
    ASSERT_NE(slider, nullptr);
    const ImVec2 at = slider->DC.CursorStartPos;
    const auto untouched = state.comment_styles;
    reported.reset();
    frame();
    EXPECT_EQ(state.comment_styles, untouched) << "showing the slider changes nothing";
    EXPECT_FALSE(reported);
    // Somewhere in the slider's track, under the 12-point heading.
    click(ImVec2(at.x + 61.0f, at.y + 30.0f));
    const double opacity = tool_style(state, K::Highlight).opacity;
    EXPECT_NE(opacity, 0.33);
    EXPECT_GE(opacity, 0.1);
    EXPECT_LE(opacity, 1.0);
    // std::remainder measures the distance to the nearest multiple: 34.9999 gives about -0.0001,
    // where fmod would give 4.9999.
    EXPECT_NEAR(std::remainder(opacity * 100.0, 5.0), 0.0, 1e-9) << opacity;
    EXPECT_FALSE(reported) << "an opacity is no result";
}

TEST_F(Bar, ThicknessReachesTheToolsMinimumInHalfPoints) {
    // One tool that may have no line at all and one that must keep at least half a point.
    for (const auto& [tool, minimum] : {std::pair{K::Callout, 0.0}, std::pair{K::Line, 0.5}}) {
        kind = tool;
        frame();
        // Callout has a fill control, which moves thickness from place 3 to place 4.
        click(control(kind == K::Callout ? 4 : 3));
        ImGuiWindow* slider = popup();
        ASSERT_NE(slider, nullptr);
        const ImVec2 at = slider->DC.CursorStartPos;
        click(ImVec2(at.x + 1.0f, at.y + 30.0f));  // the left end
        EXPECT_EQ(tool_style(state, kind).width, minimum);
        click(ImVec2(at.x + 97.0f, at.y + 30.0f));
        const double width = tool_style(state, kind).width;
        EXPECT_GT(width, minimum);
        // An exact comparison works here because multiples of 0.5 have no rounding error in a
        // double.
        EXPECT_EQ(std::fmod(width, 0.5), 0.0) << width;
        EXPECT_FALSE(reported) << "a thickness is no result";
        click(ImVec2(-50, -50));  // closes the popup
    }
}

// One case for each way through the function: a clamped colour, a kind without fill, a choice of
// no fill, and a NaN that is refused rather than clamped.
TEST(ToolProperties, FillChoiceRules) {
    EXPECT_EQ(fill_for_tool(K::Rectangle, FillChoice{Rgb01{2, -1, 0.5}}), (Rgb01{1, 0, 0.5}));
    EXPECT_EQ(fill_for_tool(K::Line, FillChoice{Rgb01{0, 1, 0}}), std::nullopt);
    EXPECT_EQ(fill_for_tool(K::Cloud, FillChoice{}), std::nullopt);
    EXPECT_EQ(fill_for_tool(K::Oval, FillChoice{Rgb01{std::nan(""), 0, 0}}), std::nullopt);
}

// The whole tool bar over a real document, with the properties at the end
// of its column.
struct BarOnDocument : ::testing::Test {
    testing::WidgetFrame ui;
    testing::CommentApp f;
    ImVec2 top;
    float bottom = 0;

    void frame() {
        ui.frame([&] {
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, kSpacing));
            top = ImGui::GetCursorScreenPos();
            tool_bar_column(area_scope(f.app), {f.app.comment_tools, f.app.fill_sign},
                            light_palette());
            bottom = ImGui::GetCursorScreenPos().y;
            ImGui::PopStyleVar();
        });
    }
    void click(ImVec2 at) { testing::click_in_frames(at, [&] { frame(); }); }
    // Opens the popup of the property control `from_end` places above the
    // column's end; the popup's content origin.
    ImVec2 open_popup(int from_end) {
        // Measures the column again, as the active tool and with it the number of controls may
        // have changed since the last frame.
        frame();
        // `bottom` includes the last spacing. With from_end = 2 the click lands 2 * 34 - 16 = 52
        // pixels above it, the middle of the last control but one.
        click(ImVec2(top.x + 16.0f, bottom - from_end * kStep + 16.0f));
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        EXPECT_FALSE(g.OpenPopupStack.empty());
        // After the failed check above, a point off the column lets the test go on without reading
        // an empty stack.
        return g.OpenPopupStack.empty() ? ImVec2(-50, -50)
                                        : g.OpenPopupStack.back().Window->DC.CursorStartPos;
    }
    // Reads the comment on page 0 back from the document, so the checks see what was stored there
    // and not the tool's state.
    annot::CommentStyle style_of(std::uint64_t index) {
        const auto style = annot::read_comment_style(*f.session().document, 0, index);
        EXPECT_TRUE(style);
        return style.value_or(annot::CommentStyle{});
    }
};

TEST_F(BarOnDocument, PickingRedRecolorsTheSelectedHighlightInOneStep) {
    const std::uint64_t highlight = f.add(annot::kinds::TextMarkup{
        annot::MarkupStyle::Highlight, {{10, 100, 90, 100, 10, 80, 90, 80}}});
    const std::uint64_t oval = f.add(annot::kinds::Oval{{10, 200}, {60, 260}});
    // Taken after both comments are added, so later counts show just the steps made by picking.
    const std::size_t steps = f.session().undo.size();
    const auto pick_red = [&] {
        // The highlight tool's bar ends the column: pin, colour, opacity.
        const ImVec2 first = open_popup(2);
        click(ImVec2(first.x + 2 * 28.0f + 11.0f, first.y + 11.0f));
    };

    set_active_tool(f.app.workspace, ActiveTool::Comment, static_cast<std::uint8_t>(K::Highlight));
    f.app.documents.tabs[0].comment_selection.selected = {0, highlight};
    // A tool opacity unlike the highlight's, which the edit must not carry.
    tool_style_entry(f.app.comment_tools, K::Highlight)->opacity = 0.5;
    pick_red();
    ASSERT_EQ(f.session().undo.size(), steps + 1);
    EXPECT_EQ(f.session().undo.back().label.text, "Change comment properties");
    EXPECT_EQ(style_of(highlight).colour, (Rgb01{0.89, 0.13, 0.13}));
    // The tool stands at 0.5, so 1.0 shows that its opacity did not travel with the colour.
    EXPECT_EQ(style_of(highlight).opacity, 1.0) << "the colour alone";
    EXPECT_EQ(tool_style(f.app.comment_tools, K::Highlight).color, (Rgb01{0.89, 0.13, 0.13}));

    // An oval selected under the highlight tool keeps its colour.
    f.app.documents.tabs[0].comment_selection.selected = {0, oval};
    // The first pick left the tool red; black makes sure that the red found below comes from the
    // second pick.
    tool_style_entry(f.app.comment_tools, K::Highlight)->color = {0, 0, 0};
    pick_red();
    // Still the one step from the first pick: the oval added none.
    EXPECT_EQ(f.session().undo.size(), steps + 1);
    EXPECT_EQ(tool_style(f.app.comment_tools, K::Highlight).color, (Rgb01{0.89, 0.13, 0.13}));
}

// The line tool's bar ends with opacity and line thickness. A drag along
// either slider changes only the tool: the selected line and the undo
// history stay as they were, and the next line takes the new values.
TEST_F(BarOnDocument, SlidersStyleTheNextLineNotTheSelectedOne) {
    const std::uint64_t line = f.add(annot::kinds::Line{{}, {}, {10, 100}, {90, 150}});
    set_active_tool(f.app.workspace, ActiveTool::Comment, static_cast<std::uint8_t>(K::Line));
    f.app.documents.tabs[0].comment_selection.selected = {0, line};
    const annot::CommentStyle before = style_of(line);
    const std::size_t steps = f.session().undo.size();
    // Ties a slider's place in the column to two readers of the same property, one for the tool
    // and one for a comment, so one loop can compare them.
    struct Slider {
        const char* name;
        int from_end;
        double (*tool_value)(const ToolStyle&);
        double (*comment_value)(const annot::CommentStyle&);
    };
    // A comment without a width reads as -1, which the thickness slider cannot produce, so a lost
    // width would fail the last comparison.
    const Slider sliders[] = {
        {"opacity", 2, [](const ToolStyle& s) { return s.opacity; },
         [](const annot::CommentStyle& c) { return c.opacity; }},
        {"line thickness", 1, [](const ToolStyle& s) { return s.width; },
         [](const annot::CommentStyle& c) { return c.width.value_or(-1.0); }},
    };
    for (const Slider& slider : sliders) {
        SCOPED_TRACE(slider.name);
        const ImVec2 at = open_popup(slider.from_end);
        // From the track's left end (the lowest value, unlike the line's)
        // a little way along.
        testing::drag_by(ImVec2(at.x + 1.0f, at.y + 30.0f), 40.0f, 0.0f, [&] { frame(); });
        // Shows that the drag really moved the tool's value; otherwise the unchanged line would
        // prove nothing.
        EXPECT_NE(slider.tool_value(tool_style(f.app.comment_tools, K::Line)),
                  slider.comment_value(before));
        EXPECT_EQ(slider.comment_value(style_of(line)), slider.comment_value(before));
        EXPECT_EQ(f.session().undo.size(), steps);
        click(ImVec2(-50, -50));  // closes the popup
    }

    // Read before the edit, because it serves below as the index of the comment about to be added.
    const std::uint64_t next = f.added;
    apply_edit(edit_scope(f.app),
               new_comment_edit(0, f.app.comment_tools, K::Line,
                                annot::kinds::Line{{}, {}, {10, 300}, {90, 350}}, ""));
    for (const Slider& slider : sliders) {
        SCOPED_TRACE(slider.name);
        EXPECT_EQ(slider.comment_value(style_of(next)),
                  slider.tool_value(tool_style(f.app.comment_tools, K::Line)));
    }
}

}  // namespace
}  // namespace ts::ui
