/*
 * Pins down the theme: the palette's colour values, how a palette is stored in and read back from
 * an ImGui context, what applying it writes into the ImGui style and the toolkit's record, and how
 * chrome buttons are coloured and animated. Tests that need a context make their own headless one,
 * so nothing carries over between them. Within a test the order matters, as later steps build on
 * the palette or animation state that earlier ones left in the context.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <iterator>

#include "ui/theme/apply_theme.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

// Each row names a palette field by pointer to member with its light and dark value, so one loop
// checks both palettes. A colour changed in the palette has to be changed here too.
TEST(ThemePalette, BothColumns) {
    struct Row {
        Color32 ThemePalette::*field;
        Color32 light;
        Color32 dark;
    };
    const Row rows[] = {
        {&ThemePalette::chrome_bg, {233, 233, 235, 255}, {27, 27, 30, 255}},
        {&ThemePalette::panel_bg, {255, 255, 255, 255}, {38, 38, 42, 255}},
        {&ThemePalette::surface_bg, {255, 255, 255, 255}, {38, 38, 42, 255}},
        {&ThemePalette::subtle_bg, {241, 241, 243, 255}, {25, 25, 28, 255}},
        {&ThemePalette::window_bg, {255, 255, 255, 255}, {46, 46, 51, 255}},
        {&ThemePalette::border, {218, 218, 222, 255}, {60, 60, 67, 255}},
        {&ThemePalette::separator, {232, 232, 235, 255}, {51, 51, 57, 255}},
        {&ThemePalette::text_primary, {34, 34, 38, 255}, {236, 236, 239, 255}},
        {&ThemePalette::text_secondary, {94, 94, 102, 255}, {174, 174, 182, 255}},
        {&ThemePalette::text_muted, {107, 107, 115, 255}, {151, 151, 158, 255}},
        {&ThemePalette::icon, {68, 68, 75, 255}, {212, 212, 218, 255}},
        {&ThemePalette::hover_bg, {240, 240, 243, 255}, {52, 52, 58, 255}},
        {&ThemePalette::active_bg, {228, 228, 233, 255}, {62, 62, 69, 255}},
        {&ThemePalette::accent_pressed_bg, {253, 232, 232, 255}, {89, 41, 45, 255}},
        {&ThemePalette::accent, {198, 40, 40, 255}, {239, 112, 112, 255}},
        {&ThemePalette::accent_text, {183, 28, 28, 255}, {255, 170, 170, 255}},
        {&ThemePalette::accent_bg, {253, 235, 235, 255}, {73, 40, 44, 255}},
        {&ThemePalette::field_bg, {255, 255, 255, 255}, {30, 30, 34, 255}},
        {&ThemePalette::accent_strong, {198, 40, 40, 255}, {232, 101, 101, 255}},
        {&ThemePalette::shadow, {0, 0, 0, 34}, {0, 0, 0, 120}},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // A pointer to member does not print usefully, so a failure gives the row index counted
        // from 0: field 9 is text_muted.
        EXPECT_EQ(light_palette().*rows[i].field, rows[i].light) << "field " << i;
        EXPECT_EQ(dark_palette().*rows[i].field, rows[i].dark) << "field " << i;
    }
    EXPECT_EQ(light_palette().radius, 6);
    EXPECT_FALSE(light_palette().dark);
    EXPECT_TRUE(dark_palette().dark);
}

TEST(ThemePalette, LightBeforeFirstApplyThenStored) {
    testing::HeadlessImGui imgui;
    // Nothing has been applied yet, so this reads the fallback and not a stored palette.
    EXPECT_EQ(theme_palette(imgui.context()), light_palette());
    apply_theme(imgui.context(), true);
    EXPECT_EQ(theme_palette(imgui.context()), dark_palette());
    apply_theme(imgui.context(), false);
    EXPECT_EQ(theme_palette(imgui.context()), light_palette());
    // A value of another kind under the id reads as the light palette.
    apply_theme(imgui.context(), true);
    // Overwrites the stored palette with an int, under the same name that theme_memory_id uses.
    // Dark was applied just before, so getting light back proves the fallback; after a light apply
    // the check would pass either way.
    memory_insert(imgui.context(), memory_id("tessolan-theme"), 42);
    EXPECT_EQ(theme_palette(imgui.context()), light_palette());
}

// An explicit Light or Dark setting wins over whatever the system reports. Only the System setting
// follows it, and an unknown system theme then counts as light.
TEST(ThemePalette, ResolveDark) {
    using S = ThemeSetting;
    using T = SystemTheme;
    const std::tuple<S, T, bool> cases[] = {
        {S::System, T::Unknown, false}, {S::Light, T::Unknown, false}, {S::Dark, T::Unknown, true},
        {S::System, T::Dark, true},     {S::System, T::Light, false},  {S::Light, T::Dark, false},
        {S::Dark, T::Light, true},
    };
    for (const auto& [setting, system, dark] : cases) {
        EXPECT_EQ(resolve_dark(setting, system), dark) << int(setting) << " " << int(system);
    }
}

TEST(ApplyTheme, StyleAndToolkitRecord) {
    testing::HeadlessImGui imgui;
    // Both themes go through the same context, so the dark round also shows that applying again
    // replaces the values the light round left.
    for (const bool dark : {false, true}) {
        apply_theme(imgui.context(), dark);
        const ThemePalette& p = dark ? dark_palette() : light_palette();
        const ImGuiStyle& style = ImGui::GetStyle();
        // ImGui keeps style colours as floats; converting back to packed bytes allows an exact
        // comparison with the palette.
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[ImGuiCol_Text]),
                  to_imgui(p.text_primary));
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[ImGuiCol_WindowBg]),
                  to_imgui(p.window_bg));
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[ImGuiCol_FrameBg]),
                  to_imgui(p.field_bg));
        // Only the alpha matters: a button at rest shows no background of its own.
        EXPECT_EQ(style.Colors[ImGuiCol_Button].w, 0.0f);
        EXPECT_EQ(style.FrameRounding, 6.0f);
        EXPECT_EQ(style.WindowRounding, 10.0f);
        EXPECT_EQ(style.PopupRounding, 8.0f);
        EXPECT_EQ(style.ItemSpacing.x, 8.0f);
        EXPECT_EQ(style.ItemSpacing.y, 6.0f);
        EXPECT_EQ(style.FramePadding.x, 10.0f);
        EXPECT_EQ(style.FramePadding.y, 5.0f);
        const ToolkitStyle& record = toolkit_style(imgui.context());
        // The window shadow has its own strength per theme, 110 or 38, and is not the palette's
        // shadow colour, whose alpha is 120 or 34.
        EXPECT_EQ(record.window_shadow.color, IM_COL32(0, 0, 0, dark ? 110 : 38));
        EXPECT_EQ(record.popup_shadow.blur, 16.0f);
        EXPECT_EQ(record.font_alpha_gamma, dark ? 1.0f : 0.75f);
        EXPECT_EQ(record.tooltip_delay, 0.35f);
        EXPECT_EQ(record.text.heading, semibold_font(17.0f));
    }
}

// The toolkit's widgets draw only in the palette's colours: none keeps the
// toolkit's own blue of a title bar, slider grip, resize corner, header row
// or drop target.
TEST(ApplyTheme, TheToolkitsWidgetsDrawInThePalettesColours) {
    testing::HeadlessImGui imgui;
    for (const bool dark : {false, true}) {
        apply_theme(imgui.context(), dark);
        const ThemePalette& p = dark ? dark_palette() : light_palette();
        // Lists the palette's colours by hand. A colour added to the palette must be added here as
        // well, or a style entry using it is reported as foreign.
        const Color32 palette_colours[] = {
            p.chrome_bg,   p.panel_bg,  p.surface_bg,   p.subtle_bg,         p.window_bg,
            p.border,      p.separator, p.text_primary, p.text_secondary,    p.text_muted,
            p.icon,        p.hover_bg,  p.active_bg,    p.accent_pressed_bg, p.accent,
            p.accent_text, p.accent_bg, p.field_bg,     p.accent_strong,     p.shadow};
        // ImGuiCol_Button is not in this list; the test above checks that it is fully transparent.
        const ImGuiCol drawn[] = {ImGuiCol_Text,
                                  ImGuiCol_WindowBg,
                                  ImGuiCol_PopupBg,
                                  ImGuiCol_Border,
                                  ImGuiCol_FrameBg,
                                  ImGuiCol_FrameBgHovered,
                                  ImGuiCol_FrameBgActive,
                                  ImGuiCol_TitleBg,
                                  ImGuiCol_TitleBgActive,
                                  ImGuiCol_TitleBgCollapsed,
                                  ImGuiCol_CheckMark,
                                  ImGuiCol_SliderGrab,
                                  ImGuiCol_SliderGrabActive,
                                  ImGuiCol_ButtonHovered,
                                  ImGuiCol_ButtonActive,
                                  ImGuiCol_Header,
                                  ImGuiCol_HeaderHovered,
                                  ImGuiCol_HeaderActive,
                                  ImGuiCol_Separator,
                                  ImGuiCol_ResizeGrip,
                                  ImGuiCol_ResizeGripHovered,
                                  ImGuiCol_ResizeGripActive,
                                  ImGuiCol_TableHeaderBg,
                                  ImGuiCol_TableRowBgAlt,
                                  ImGuiCol_TextSelectedBg,
                                  ImGuiCol_DragDropTarget,
                                  ImGuiCol_NavHighlight};
        for (const ImGuiCol colour : drawn) {
            const ImU32 value = ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[colour]);
            const bool in_palette =
                std::any_of(std::begin(palette_colours), std::end(palette_colours),
                            [&](Color32 c) { return to_imgui(c) == value; });
            EXPECT_TRUE(in_palette)
                << ImGui::GetStyleColorName(colour) << (dark ? " dark" : " light");
        }
    }
}

// The two numbers are the hover and the down amount, each from 0 to 1, and the flag selects the
// accented look. At full hover and full down the down colour wins: active_bg, or accent_pressed_bg
// with the flag. An accented button that is hovered but not down gets a shade found in neither
// palette, so those are spelled out.
TEST(ChromeButton, Backgrounds) {
    EXPECT_EQ(button_background(light_palette(), 1.0f, 0.0f, true), (Color32{244, 204, 204, 255}));
    EXPECT_EQ(button_background(dark_palette(), 1.0f, 0.0f, true), (Color32{100, 52, 55, 255}));
    EXPECT_EQ(button_background(light_palette(), 0.0f, 0.0f, false).a, 0);
    EXPECT_EQ(button_background(light_palette(), 1.0f, 0.0f, false), light_palette().hover_bg);
    EXPECT_EQ(button_background(light_palette(), 1.0f, 1.0f, false), light_palette().active_bg);
    EXPECT_EQ(button_background(dark_palette(), 1.0f, 1.0f, true),
              dark_palette().accent_pressed_bg);
    // Half a hover gives a colour premultiplied by its alpha: 0.5 makes alpha 128, and hover_bg
    // (240, 240, 243) is halved to (120, 120, 122).
    EXPECT_EQ(button_background(light_palette(), 0.5f, 0.0f, false), (Color32{120, 120, 122, 128}));
}

TEST(ChromeButton, NoPaintAtRestAndAnimation) {
    testing::HeadlessImGui imgui;
    apply_theme(imgui.context(), false);
    imgui.frame([&] {
        ImGui::Begin("w");
        ImDrawList* list = ImGui::GetWindowDrawList();
        // The vertex count shows whether anything was painted: with both amounts at 0 the call
        // must add nothing, while a partial hover must add geometry.
        const int before = list->VtxBuffer.Size;
        blend_theme_colors(list, light_palette(), 0.0f, 0.0f, ImRect(0, 0, 40, 20), 6, false);
        EXPECT_EQ(list->VtxBuffer.Size, before);
        blend_theme_colors(list, light_palette(), 0.3f, 0.0f, ImRect(0, 0, 40, 20), 6, false);
        EXPECT_GT(list->VtxBuffer.Size, before);
        ImGui::End();
    });

    // Responses are filled in by hand, so no widget or mouse is needed. The animation state is
    // tied to the id, which therefore stays 7 through these frames.
    Response hovered;
    hovered.id = 7;
    hovered.hovered = true;
    ImGuiContext* context = imgui.context();
    // Animated: the first call starts at rest (target false), then eases in.
    Response rest = hovered;
    rest.hovered = false;
    imgui.frame([&] { EXPECT_EQ(chrome_button_anim(context, rest).hover, 0.0f); });
    float after_one_frame = 0.0f;
    // The second argument is the frame's length. 0.03 s must leave the hover partway, and the
    // following 0.2 s must bring it to exactly 1.
    imgui.frame([&] { after_one_frame = chrome_button_anim(context, hovered).hover; }, 0.03f);
    EXPECT_GT(after_one_frame, 0.0f);
    EXPECT_LT(after_one_frame, 1.0f);
    imgui.frame([&] { EXPECT_EQ(chrome_button_anim(context, hovered).hover, 1.0f); }, 0.2f);
    // Animation time 0: instant.
    toolkit_style(context).animation_time = 0.0f;
    Response other = rest;
    // A fresh id, because the animation of id 7 has already arrived at 1 and could not show a
    // jump.
    other.id = 8;
    // Called only to record the resting state; without it the next frame would be the first call
    // for this id and not a change from rest.
    imgui.frame([&] { (void)chrome_button_anim(context, other); });
    other.hovered = true;
    // Drives the down amount, while hovered drives the hover amount; both must jump in the same
    // frame.
    other.pointer_down_on = true;
    imgui.frame([&] {
        const ButtonAnim anim = chrome_button_anim(context, other);
        EXPECT_EQ(anim.hover, 1.0f);
        EXPECT_EQ(anim.down, 1.0f);
    });
}

}  // namespace
}  // namespace ts::ui
