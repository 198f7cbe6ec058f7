/*
 * Draws ImGui's check boxes and radio buttons at a small size of their own, with fill and outlines
 * completed from the palette. The style in force is read into a set of visuals, the rules for the
 * kind of control adjust that copy, and one shared routine pushes it, runs ImGui's widget, pops it
 * and adds the hover outline. The row controls, the option-key toggle and the disabled variant all
 * go through the same two widgets.
 */
#include "ui/widgets/themed_controls.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

// The side of a check box or radio button: ImGui sizes them by the frame
// padding of buttons, which made them half as large again as their label.
constexpr float kThemedControlSide = 16.0f;

// ImGui's straight-alpha colour as the interface's premultiplied one.
Color32 from_imgui(const ImVec4& c) {
    const auto channel = [](float v) {
        // Adding 0.5 makes the cast round to the nearest step, and the clamp keeps values outside
        // 0 to 1 within a byte. White at half alpha becomes 128 in all four channels.
        return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
    };
    return {channel(c.x * c.w), channel(c.y * c.w), channel(c.z * c.w), channel(c.w)};
}

ImVec4 to_vec4(Color32 c) { return ImGui::ColorConvertU32ToFloat4(to_imgui(c)); }

enum class ControlKind { CheckBox, Radio };

// Draws ImGui's control with the visuals pushed, then the hover outline
// ImGui has no style entry for.
Response draw_control(ControlKind kind, std::string_view label, bool& value,
                      const ControlVisuals& visuals) {
    const bool disabled = drawing_disabled();
    // ImGui has a single frame border, so the outline for the present state is chosen before the
    // push; the hover stroke is drawn by hand at the end.
    const ControlStroke& rest = disabled ? visuals.noninteractive : visuals.inactive;
    // Fills the side up around the text: a font size of 13 gets 1.5 above and below. From 16
    // upwards the padding is 0 and the control grows with the font.
    const float padding = std::max(0.0f, (kThemedControlSide - ImGui::GetFontSize()) * 0.5f);
    // On a line of framed widgets (or one aligned to their padding) the
    // control sits lower, so its label shares their text's baseline, as
    // ImGui's own small buttons do; the line is laid out from its top.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Rounded to stay on whole pixels: a text offset of 6 with a padding of 1.5 lowers the control
    // by 5. A line without an offset lowers nothing.
    const float lower = std::round(std::max(0.0f, window->DC.CurrLineTextBaseOffset - padding));
    const float max_y = window->DC.CursorMaxPos.y;
    window->DC.CursorPos.y += lower;
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, visuals.radius);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, rest.missing() ? 0.0f : rest.width);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, padding));
    // Read after the padding is pushed, because the frame height is the font size plus twice that
    // padding, and so the side ImGui gives the box.
    const float side = ImGui::GetFrameHeight();
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_vec4(visuals.inactive_fill));
    ImGui::PushStyleColor(ImGuiCol_Border, to_vec4(rest.color));
    std::string storage;
    const std::string whole(text_for_imgui(label, storage));
    const FittedLabel fitted = fit_label_to_room(
        whole, ImGui::GetContentRegionAvail().x - side - ImGui::GetStyle().ItemInnerSpacing.x);
    // A cut label keeps the whole one's id.
    const std::string text = fitted_imgui_label(fitted, whole);
    Response r;
    if (kind == ControlKind::CheckBox) {
        r.clicked = ImGui::Checkbox(text.c_str(), &value);
    } else {
        r.clicked = ImGui::RadioButton(text.c_str(), value);
    }
    if (fitted.cut && ImGui::IsItemHovered()) hover_tooltip(label);
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    // SameLine returns to the previous line's position, so both cursors are raised again;
    // otherwise the next widget would start too low, beside the control or beneath it.
    window->DC.CursorPosPrevLine.y -= lower;
    window->DC.CursorPos.y -= lower;
    // The lowered item also stretched the content extent. It is worked out again from the restored
    // cursor, less the spacing ImGui added, and does not fall below what earlier items had
    // reached.
    window->DC.CursorMaxPos.y =
        std::max(max_y, window->DC.CursorPos.y - ImGui::GetStyle().ItemSpacing.y);
    r.id = ImGui::GetItemID();
    r.rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    r.hovered = ImGui::IsItemHovered();
    r.pointer_down_on = ImGui::IsItemActive();
    r.has_focus = ImGui::IsItemFocused();
    r.keyboard_focused = r.has_focus && keyboard_focus_on(r.id);
    const ControlStroke& hover = visuals.hovered;
    if (r.hovered && !disabled && !hover.missing()) {
        const ImVec2 min = r.rect.Min;
        ImDrawList* list = ImGui::GetWindowDrawList();
        if (kind == ControlKind::CheckBox) {
            // The item's rectangle includes the label, so the outline is built from the side
            // alone.
            list->AddRect(min, ImVec2(min.x + side, min.y + side), styled(hover.color),
                          visuals.radius, 0, hover.width);
        } else {
            // A side of 16 gives a radius of 7.5 around a centre 8 from the corner.
            const float radius = (side - 1.0f) * 0.5f;
            list->AddCircle(ImVec2(min.x + radius + 0.5f, min.y + radius + 0.5f), radius,
                            styled(hover.color), 16, hover.width);
        }
    }
    return r;
}

}  // namespace

// Has to agree with the padding rule in draw_control, or rows would reserve a different size from
// the one drawn.
float themed_control_height() { return std::max(kThemedControlSide, ImGui::GetFontSize()); }

float themed_control_width(std::string_view label) {
    const float text = label_width(label);
    return themed_control_height() +
           (text > 0.0f ? ImGui::GetStyle().ItemInnerSpacing.x + text : 0.0f);
}

ControlVisuals current_control_visuals() {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ControlStroke border{style.FrameBorderSize, from_imgui(style.Colors[ImGuiCol_Border])};
    return {style.FrameRounding, from_imgui(style.Colors[ImGuiCol_FrameBg]), border, border,
            border};
}

// A missing disabled outline is left missing, so a disabled check box without one is drawn with no
// border.
ControlVisuals checkbox_visuals(ControlVisuals v, const ThemePalette& p,
                                std::optional<std::uint8_t> radius) {
    if (radius) v.radius = *radius;
    if (!p.dark && v.inactive_fill == p.field_bg) v.inactive_fill = p.hover_bg;
    if (v.inactive.missing()) v.inactive = {1.0f, p.border};
    if (v.hovered.missing()) v.hovered = {1.0f, p.text_secondary};
    return v;
}

// The hover stroke passes through as it came; when it is missing, hovering draws no outline.
ControlVisuals radio_visuals(ControlVisuals v, const ThemePalette& p,
                             std::optional<std::uint8_t> radius) {
    if (radius) v.radius = *radius;
    if (!p.dark && v.inactive_fill == p.field_bg) v.inactive_fill = p.hover_bg;
    if (v.noninteractive.missing()) v.noninteractive = {1.0f, p.border};
    if (v.inactive.missing()) v.inactive = {1.0f, p.text_secondary};
    return v;
}

Response add_themed_checkbox(std::string_view label, bool& value,
                             std::optional<std::uint8_t> radius) {
    const ControlVisuals visuals = checkbox_visuals(
        current_control_visuals(), theme_palette(ImGui::GetCurrentContext()), radius);
    return draw_control(ControlKind::CheckBox, label, value, visuals);
}

Response themed_radio_button(std::string_view label, bool checked,
                             std::optional<std::uint8_t> radius) {
    const ControlVisuals visuals =
        radio_visuals(current_control_visuals(), theme_palette(ImGui::GetCurrentContext()), radius);
    return draw_control(ControlKind::Radio, label, checked, visuals);
}

Response scope_enabled_if(bool enabled, std::string_view label, bool& value) {
    ImGui::BeginDisabled(!enabled);
    const Response r = add_themed_checkbox(label, value);
    ImGui::EndDisabled();
    return r;
}

void property_toggle_button(std::vector<std::uint8_t>& keys, std::uint8_t key,
                            std::string_view label) {
    // ImGui flips `ticked` on a click, so after the call it holds the new state.
    bool ticked = std::ranges::find(keys, key) != keys.end();
    if (!add_themed_checkbox(tr(label), ticked).clicked) return;
    // Erasing first serves both directions and leaves a ticked key just once, at the end:
    // unticking 1 in {1, 2, 1} gives {2}, and ticking 1 again gives {2, 1}.
    std::erase(keys, key);
    if (ticked) keys.push_back(key);
}

RowControl radio_control(std::string_view label, bool checked, std::function<void()> chosen) {
    // The width is measured now, with the font in force, while the closure draws later. It holds a
    // view of the label, so the label's characters must outlive the row control.
    return {themed_control_width(label), [label, checked, chosen = std::move(chosen)] {
                if (themed_radio_button(label, checked).clicked) chosen();
            }};
}

RowControl checkbox_control(std::string_view label, bool& value) {
    // Here `value` is held by reference too and must live as long as the control.
    return {themed_control_width(label), [label, &value] { add_themed_checkbox(label, value); }};
}

}  // namespace ts::ui
