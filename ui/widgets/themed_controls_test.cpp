/*
 * Checks the themed check box and radio button at two levels. The rules that complete the visuals
 * are called as plain functions on hand-made input, while the widgets are drawn in frames and
 * judged by their responses, rectangles and pixels. Responses are declared outside the frame
 * closures so that they can be read once a frame has ended.
 */
#include "ui/widgets/themed_controls.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

constexpr Color32 kRed{200, 0, 0, 255};

// Every stroke counts as missing, by a zero width with a palette colour, a zero width with the
// default colour, and a negative width. The fill is `field_bg`, the one value the light theme
// replaces.
ControlVisuals bare(const ThemePalette& p) {
    return {6.0f, p.field_bg, {0.0f, p.border}, {0.0f, {}}, {-1.0f, p.accent}};
}

TEST(ThemedCheckbox, VisualRules) {
    const ThemePalette& light = light_palette();
    const ThemePalette& dark = dark_palette();
    // Light: the rest fill moves to hover_bg; missing strokes are filled in.
    ControlVisuals v = checkbox_visuals(bare(light), light, std::nullopt);
    EXPECT_EQ(v.inactive_fill, light.hover_bg);
    EXPECT_EQ(v.inactive, (ControlStroke{1.0f, light.border}));
    EXPECT_EQ(v.hovered, (ControlStroke{1.0f, light.text_secondary}));
    EXPECT_EQ(v.radius, 6.0f);
    // Dark: the rest fill stays field_bg.
    EXPECT_EQ(checkbox_visuals(bare(dark), dark, std::nullopt).inactive_fill, dark.field_bg);
    // Present strokes are kept; a radius applies.
    ControlVisuals styled = bare(light);
    styled.inactive = {2.0f, kRed};
    styled.hovered = {1.5f, kRed};
    // Not `field_bg`, so the light theme's replacement must leave it alone.
    styled.inactive_fill = kRed;
    v = checkbox_visuals(styled, light, 3);
    EXPECT_EQ(v.inactive, (ControlStroke{2.0f, kRed}));
    EXPECT_EQ(v.hovered, (ControlStroke{1.5f, kRed}));
    EXPECT_EQ(v.inactive_fill, kRed);
    EXPECT_EQ(v.radius, 3.0f);
}

TEST(ThemedRadioButton, VisualRules) {
    const ThemePalette& light = light_palette();
    ControlVisuals v = radio_visuals(bare(light), light, std::nullopt);
    // The panel grey, so the circle shows on white cards.
    EXPECT_EQ(v.inactive_fill, light.hover_bg);
    EXPECT_NE(v.inactive_fill, light.field_bg);
    EXPECT_EQ(v.noninteractive, (ControlStroke{1.0f, light.border}));
    EXPECT_EQ(v.inactive, (ControlStroke{1.0f, light.text_secondary}));
    EXPECT_EQ(v.hovered, bare(light).hovered);  // not touched by the radio rules
    ControlVisuals styled = bare(light);
    styled.noninteractive = {2.0f, kRed};
    styled.inactive = {2.0f, kRed};
    v = radio_visuals(styled, light, 2);
    EXPECT_EQ(v.noninteractive, (ControlStroke{2.0f, kRed}));
    EXPECT_EQ(v.inactive, (ControlStroke{2.0f, kRed}));
    EXPECT_EQ(v.radius, 2.0f);
    // The dark palette skips the fill rule here as well; the empty braces stand for no radius.
    EXPECT_EQ(radio_visuals(bare(dark_palette()), dark_palette(), {}).inactive_fill,
              dark_palette().field_bg);
}

TEST(ThemedControls, ClicksToggleAndTheStyleIsRestored) {
    WidgetFrame ui;
    bool value = false;
    Response box, radio, disabled;
    // No real rounding is negative, so a frame that failed to set this would show.
    float rounding_after = -1;
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    const auto draw = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(10, 10));
            box = add_themed_checkbox("Show grid", value, 3);
            radio = themed_radio_button("Light", true, 3);
            // Made anew in each frame, so the disabled box is judged by its response and not by
            // this value.
            bool other = false;
            disabled = scope_enabled_if(false, "Locked", other);
            rounding_after = ImGui::GetStyle().FrameRounding;
        });
    };
    draw();
    // The frame's own rounding; the 3 pushed for the controls must have been popped.
    EXPECT_EQ(rounding_after, 6.0f);
    // The size of the label's line, whatever the padding of buttons.
    EXPECT_NEAR(box.rect.GetHeight(), 16.0f, 0.5f);
    EXPECT_NEAR(radio.rect.GetHeight(), 16.0f, 0.5f);
    const ImVec2 centre = box.rect.GetCenter();
    // Five in from the left edge falls inside the 16-wide square. The frames of the click go
    // through `draw`, which also renews the responses.
    testing::click_in_frames(ImVec2(box.rect.Min.x + 5, centre.y), draw);
    EXPECT_TRUE(value);
    // A click on the disabled box does nothing.
    testing::click_in_frames(ImVec2(disabled.rect.Min.x + 5, disabled.rect.GetCenter().y), draw);
    EXPECT_FALSE(disabled.clicked);
    EXPECT_FALSE(disabled.hovered);
}

// Beside framed widgets a control sits lower, so that its label shares
// their text's baseline; the line keeps its top for what follows, and a
// stack of controls on lines of their own keeps their own height.
TEST(ThemedControls, ALabelSharesTheBaselineOfTheFramesBesideIt) {
    WidgetFrame ui;
    const float top = 10.0f;
    Response after_field, first_aligned, alone, below;
    ImVec2 after_control;
    ui.frame([&] {
        ImGui::SetCursorScreenPos(ImVec2(10, top));
        // A button gives its line a text offset equal to the frame padding, which the check box
        // then follows.
        ImGui::Button("Field");
        ImGui::SameLine();
        bool ticked = false;
        after_field = add_themed_checkbox("Collate", ticked);
        ImGui::SameLine();
        // Read after SameLine, this is where the next widget starts, which shows whether the
        // line's top was restored.
        after_control = ImGui::GetCursorScreenPos();
        ImGui::Button("Next");
        // Gives a line that is still empty the height and text offset of a framed one.
        ImGui::AlignTextToFramePadding();
        first_aligned = themed_radio_button("Custom scale:", false);
        alone = themed_radio_button("Fit", true);
        below = themed_radio_button("Actual size", false);
    });
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frame = ImGui::GetFrameHeight();
    // The same sum as in draw_control: a padding of 6 and a font size of 13 give 6 - 1.5 = 4.5,
    // rounded to 5.
    const float lowered = std::round(style.FramePadding.y - (16.0f - ImGui::GetFontSize()) / 2);
    // With a shift of 0 the positions below would hold even if nothing were lowered.
    EXPECT_GT(lowered, 0.0f);
    EXPECT_FLOAT_EQ(after_field.rect.Min.y, top + lowered) << "after a button";
    EXPECT_FLOAT_EQ(after_control.y, top) << "the next widget starts at the line's top";
    const float second_line = top + frame + style.ItemSpacing.y;
    EXPECT_FLOAT_EQ(first_aligned.rect.Min.y, second_line + lowered)
        << "first on a line aligned to the frame padding";
    // The aligned line takes a full frame height although its radio button is smaller.
    const float third_line = second_line + frame + style.ItemSpacing.y;
    EXPECT_FLOAT_EQ(alone.rect.Min.y, third_line) << "on a line of its own: not lowered";
    EXPECT_FLOAT_EQ(below.rect.Min.y, alone.rect.Max.y + style.ItemSpacing.y)
        << "a stack keeps the controls' own height";
}

TEST(ThemedCheckbox, LightRestFillIsHoverBackground) {
    WidgetFrame ui;
    Response box;
    bool value = false;
    // Under the pointer ImGui fills the box with its hovered colour instead of the rest fill
    // tested here.
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    ui.frame([&] {
        ImGui::SetCursorScreenPos(ImVec2(10, 10));
        box = add_themed_checkbox("Show grid", value);
    });
    const ThemePalette p = theme_palette(ui.context());
    const testing::Image picture = ui.picture();
    // Eight in from the corner is the middle of the 16-wide square, and the box is unticked, so no
    // mark covers the fill.
    const std::uint8_t* inside =
        picture.at(static_cast<int>(box.rect.Min.x) + 8, static_cast<int>(box.rect.Min.y) + 8);
    EXPECT_EQ((Color32{inside[0], inside[1], inside[2], 255}), p.hover_bg);
}

}  // namespace
}  // namespace ts::ui
