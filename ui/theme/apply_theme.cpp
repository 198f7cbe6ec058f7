#include "ui/theme/apply_theme.hpp"

#include "ui/theme/palette.hpp"
#include "ui/theme/theme_memory.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

ImVec4 color(Color32 c) { return ImGui::ColorConvertU32ToFloat4(to_imgui(c)); }

void set_colors(ImGuiStyle& style, const ThemePalette& p) {
    ImVec4* c = style.Colors;
    const ImVec4 transparent(0, 0, 0, 0);
    c[ImGuiCol_Text] = color(p.text_primary);
    c[ImGuiCol_TextDisabled] = color(p.text_muted);
    // Windows and popups.
    c[ImGuiCol_WindowBg] = color(p.window_bg);
    c[ImGuiCol_PopupBg] = color(p.window_bg);
    c[ImGuiCol_Border] = color(p.border);
    c[ImGuiCol_Separator] = color(p.separator);
    // Controls at rest, hovered and pressed; buttons rest transparent.
    c[ImGuiCol_FrameBg] = color(p.field_bg);
    c[ImGuiCol_FrameBgHovered] = color(p.hover_bg);
    c[ImGuiCol_FrameBgActive] = color(p.active_bg);
    c[ImGuiCol_Button] = transparent;
    c[ImGuiCol_ButtonHovered] = color(p.hover_bg);
    c[ImGuiCol_ButtonActive] = color(p.active_bg);
    // Open widgets (menu headers) and selectable rows.
    c[ImGuiCol_Header] = color(p.hover_bg);
    c[ImGuiCol_HeaderHovered] = color(p.hover_bg);
    c[ImGuiCol_HeaderActive] = color(p.active_bg);
    // Selection and keyboard focus.
    c[ImGuiCol_TextSelectedBg] = color(p.accent_bg);
    c[ImGuiCol_NavHighlight] = color(p.accent);
    c[ImGuiCol_CheckMark] = color(p.text_primary);
    // Faint background of alternate rows and title rows.
    c[ImGuiCol_TableRowBgAlt] = color(p.hover_bg);
    c[ImGuiCol_TableHeaderBg] = color(p.hover_bg);
    // What the toolkit would draw in its own blues: floating windows' title
    // bars, slider grips, resize corners and drop targets.
    c[ImGuiCol_TitleBg] = color(p.hover_bg);
    c[ImGuiCol_TitleBgActive] = color(p.hover_bg);
    c[ImGuiCol_TitleBgCollapsed] = color(p.hover_bg);
    // A slider's value is written over its grip: a light grip keeps it legible.
    c[ImGuiCol_SliderGrab] = color(p.border);
    c[ImGuiCol_SliderGrabActive] = color(p.text_muted);
    c[ImGuiCol_ResizeGrip] = color(p.border);
    c[ImGuiCol_ResizeGripHovered] = color(p.text_secondary);
    c[ImGuiCol_ResizeGripActive] = color(p.text_primary);
    c[ImGuiCol_DragDropTarget] = color(p.accent);
    // Scroll bars float over the content in the foreground colour.
    c[ImGuiCol_ScrollbarBg] = transparent;
    c[ImGuiCol_ScrollbarGrab] = color(scale(p.text_primary, 0.35f));
    c[ImGuiCol_ScrollbarGrabHovered] = color(scale(p.text_primary, 0.5f));
    c[ImGuiCol_ScrollbarGrabActive] = color(scale(p.text_primary, 0.6f));
}

void set_geometry(ImGuiStyle& style) {
    style.FrameRounding = 6.0f;
    style.GrabRounding = 6.0f;
    style.TabRounding = 6.0f;
    style.ChildRounding = 6.0f;
    style.WindowRounding = 10.0f;
    style.PopupRounding = 8.0f;
    style.WindowBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    style.FrameBorderSize = 0.0f;
    style.ItemSpacing = ImVec2(8.0f, 6.0f);
    style.FramePadding = ImVec2(10.0f, 5.0f);
    style.WindowPadding = ImVec2(6.0f, 6.0f);
    style.ScrollbarSize = 8.0f;
    style.ScrollbarRounding = 4.0f;
}

void set_toolkit_style(ToolkitStyle& style, const ThemePalette& p, bool dark) {
    const auto black = [](std::uint8_t alpha) { return Color32{0, 0, 0, alpha}; };
    style.window_shadow = {ImVec2(0, 8), 28, 0, to_imgui(black(dark ? 110 : 38))};
    style.popup_shadow = {ImVec2(0, 4), 16, 0, to_imgui(black(dark ? 90 : 30))};
    style.panel_fill = to_imgui(p.panel_bg);
    style.hyperlink = to_imgui(p.accent_text);
    style.pointing_hand_over_interactive = true;
    style.font_alpha_gamma = dark ? 1.0f : 0.75f;
    style.scroll_bar_width = 8.0f;
    style.scroll_bar_thin_width = 3.0f;
    style.tooltip_delay = 0.35f;
    style.text = TextStyles{};
}

}  // namespace

void apply_theme(ImGuiContext* context, bool dark) {
    const ThemePalette& palette = dark ? dark_palette() : light_palette();
    memory_insert(context, theme_memory_id(), palette, MemoryLife::Context);

    // A fresh style from the built-in one of the flag; animation and scroll
    // values live in the toolkit style and are left to the motion settings.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    ImGuiStyle style;
    if (dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    set_colors(style, palette);
    set_geometry(style);
    ImGui::GetStyle() = style;
    set_toolkit_style(toolkit_style(context), palette, dark);
    ImGui::SetCurrentContext(previous);
}

}  // namespace ts::ui
