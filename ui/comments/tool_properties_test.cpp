#include "ui/comments/tool_properties.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/app/tool_bar.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using K = CommentKind;
constexpr float kSpacing = 2.0f;
constexpr float kStep = kToolPropertySize + kSpacing;

struct Bar : ::testing::Test {
    testing::WidgetFrame ui;
    CommentToolState state = default_comment_tool_state();
    CommentKind kind = K::Highlight;
    std::optional<Rgb01> picked;
    ImVec2 top;
    float bottom = 0;
    ImGuiID fill_id = 0;

    void frame() {
        ui.frame([&] {
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, kSpacing));
            top = ImGui::GetCursorScreenPos();
            ImGui::PushID("comment-tool-properties");
            fill_id = ImGui::GetID("tool-fill");
            ImGui::PopID();
            picked = comment_tool_properties(kind, state);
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
    std::optional<Rgb01> click(ImVec2 at) {
        mouse(at, false);
        mouse(at, true);
        mouse(at, false);
        return picked;
    }
    int controls() const { return static_cast<int>(std::lround((bottom - top.y) / kStep)); }
    ImVec2 control(int n) const {
        return ImVec2(top.x + kToolPropertySize / 2, top.y + n * kStep + kToolPropertySize / 2);
    }
    ImGuiWindow* popup() const {
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
    }
};

TEST_F(Bar, ControlsPerTool) {
    const K with_fill[] = {K::TextBox, K::Rectangle, K::Oval, K::Polygon, K::Cloud, K::Callout};
    const K with_thickness[] = {K::Drawing, K::Line,           K::Arrow, K::Rectangle, K::Oval,
                                K::Polygon, K::ConnectedLines, K::Cloud, K::Callout};
    for (std::size_t at = 0; at < kCommentKindCount; ++at) {
        kind = static_cast<K>(at);
        SCOPED_TRACE(comment_kind_command(kind));
        const bool fill = std::ranges::find(with_fill, kind) != std::end(with_fill);
        const bool thickness = std::ranges::find(with_thickness, kind) != std::end(with_thickness);
        frame();
        EXPECT_EQ(controls(), 3 + fill + thickness);
        mouse(control(2), false);
        mouse(control(2), false);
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
    EXPECT_FALSE(click(control(1)));
    ImGuiWindow* colours = popup();
    ASSERT_NE(colours, nullptr);
    const ImVec2 first = colours->DC.CursorStartPos;
    const auto red = click(ImVec2(first.x + 2 * 28.0f + 11.0f, first.y + 11.0f));
    EXPECT_EQ(red, (Rgb01{0.89, 0.13, 0.13}));
    EXPECT_EQ(tool_style(state, K::Highlight).color, (Rgb01{0.89, 0.13, 0.13}));
    EXPECT_EQ(popup(), nullptr) << "the popup closes with the choice";
}

// The colour and fill controls are buttons named by their hover texts, the
// fill's saying when there is none; a click where the widget tree puts one
// opens its colours, and one on a colour there takes it.
TEST_F(Bar, ColourAndFillControlsTellTheWidgetTreeTheirNames) {
    kind = K::Rectangle;
    tool_style_entry(state, kind)->fill = std::nullopt;
    frame();
    const auto click_named = [&](std::string_view label) {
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
    click_named("Fill colour: none");
    click_named("Red");
    EXPECT_EQ(tool_style(state, kind).fill, red);
    click_named("Fill colour");
    EXPECT_NE(popup(), nullptr) << "the fill's colours again";
}

TEST_F(Bar, OpacityShowsPerCentAndMovesInStepsOfFive) {
    EXPECT_EQ(opacity_percent(0.33), 33);
    EXPECT_EQ(opacity_percent(1.0), 100);
    tool_style_entry(state, K::Highlight)->opacity = 0.33;
    frame();
    click(control(2));
    ImGuiWindow* slider = popup();
    ASSERT_NE(slider, nullptr);
    const ImVec2 at = slider->DC.CursorStartPos;
    const auto untouched = state.comment_styles;
    frame();
    EXPECT_EQ(state.comment_styles, untouched) << "showing the slider changes nothing";
    // Somewhere in the slider's track, under the 12-point heading.
    click(ImVec2(at.x + 61.0f, at.y + 30.0f));
    const double opacity = tool_style(state, K::Highlight).opacity;
    EXPECT_NE(opacity, 0.33);
    EXPECT_GE(opacity, 0.1);
    EXPECT_LE(opacity, 1.0);
    EXPECT_NEAR(std::remainder(opacity * 100.0, 5.0), 0.0, 1e-9) << opacity;
}

TEST_F(Bar, ThicknessReachesTheToolsMinimumInHalfPoints) {
    for (const auto& [tool, minimum] : {std::pair{K::Callout, 0.0}, std::pair{K::Line, 0.5}}) {
        kind = tool;
        frame();
        click(control(kind == K::Callout ? 4 : 3));
        ImGuiWindow* slider = popup();
        ASSERT_NE(slider, nullptr);
        const ImVec2 at = slider->DC.CursorStartPos;
        click(ImVec2(at.x + 1.0f, at.y + 30.0f));  // the left end
        EXPECT_EQ(tool_style(state, kind).width, minimum);
        click(ImVec2(at.x + 97.0f, at.y + 30.0f));
        const double width = tool_style(state, kind).width;
        EXPECT_GT(width, minimum);
        EXPECT_EQ(std::fmod(width, 0.5), 0.0) << width;
        click(ImVec2(-50, -50));  // closes the popup
    }
}

TEST(ToolProperties, FillChoiceRules) {
    EXPECT_EQ(fill_for_tool(K::Rectangle, FillChoice{Rgb01{2, -1, 0.5}}), (Rgb01{1, 0, 0.5}));
    EXPECT_EQ(fill_for_tool(K::Line, FillChoice{Rgb01{0, 1, 0}}), std::nullopt);
    EXPECT_EQ(fill_for_tool(K::Cloud, FillChoice{}), std::nullopt);
    EXPECT_EQ(fill_for_tool(K::Oval, FillChoice{Rgb01{std::nan(""), 0, 0}}), std::nullopt);
}

TEST(ToolProperties, PickingRedRecolorsTheSelectedHighlightInOneStep) {
    testing::WidgetFrame ui;
    testing::CommentApp f;
    const std::uint64_t highlight = f.add(annot::kinds::TextMarkup{
        annot::MarkupStyle::Highlight, {{10, 100, 90, 100, 10, 80, 90, 80}}});
    const std::uint64_t oval = f.add(annot::kinds::Oval{{10, 200}, {60, 260}});
    const std::size_t steps = f.session().undo.size();

    ImVec2 top;
    float bottom = 0;
    const auto frame = [&] {
        ui.frame([&] {
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, kSpacing));
            top = ImGui::GetCursorScreenPos();
            tool_bar_column(f.app, light_palette());
            bottom = ImGui::GetCursorScreenPos().y;
            ImGui::PopStyleVar();
        });
    };
    const auto click = [&](ImVec2 at) { testing::click_in_frames(at, [&] { frame(); }); };
    const auto pick_red = [&] {
        frame();
        // The highlight tool's bar ends the column: pin, colour, opacity.
        click(ImVec2(top.x + 16.0f, bottom - 2 * kStep + 16.0f));
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_FALSE(g.OpenPopupStack.empty());
        const ImVec2 first = g.OpenPopupStack.back().Window->DC.CursorStartPos;
        click(ImVec2(first.x + 2 * 28.0f + 11.0f, first.y + 11.0f));
    };

    set_active_tool(f.app.workspace, ActiveTool::Comment, static_cast<std::uint8_t>(K::Highlight));
    f.app.documents.tabs[0].comments_panel.selected = {0, highlight};
    pick_red();
    ASSERT_EQ(f.session().undo.size(), steps + 1);
    EXPECT_EQ(f.session().undo.back().label.text, "Change comment properties");
    EXPECT_EQ(tool_style(f.app.comment_tools, K::Highlight).color, (Rgb01{0.89, 0.13, 0.13}));

    // An oval selected under the highlight tool keeps its colour.
    f.app.documents.tabs[0].comments_panel.selected = {0, oval};
    tool_style_entry(f.app.comment_tools, K::Highlight)->color = {0, 0, 0};
    pick_red();
    EXPECT_EQ(f.session().undo.size(), steps + 1);
    EXPECT_EQ(tool_style(f.app.comment_tools, K::Highlight).color, (Rgb01{0.89, 0.13, 0.13}));
}

}  // namespace
}  // namespace ts::ui
