/*
 * Draws one frame of a comment tool's property controls and stores the user's changes in the
 * tool's style. comment_tool_properties copies the style first, draws the controls from that copy
 * and lets the popups edit a second copy, which is written back once near the end. The Response of
 * a control goes to control_popup, which opens and places the popup beside it. Control and popup
 * ids depend on the pushed id, so these calls must stay between PushID and PopID.
 */
#include "ui/comments/tool_properties.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/colour_choice/colour_values.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/outlined_frames.hpp"

namespace ts::ui {

namespace {

const ImVec2 kControlSize{kToolPropertySize, kToolPropertySize};
constexpr float kPopupWidth = 180.0f;
// In points. thickness_popup repeats this limit as 12.0 in its clamp, so the two must change
// together.
constexpr float kMaxWidth = 12.0f;
constexpr ImGuiWindowFlags kPopupFlags = ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoTitleBar |
                                         ImGuiWindowFlags_NoSavedSettings;

// Alpha is fixed at 255, so a swatch shows the plain colour even when the tool's opacity is low.
ImU32 opaque(const Rgb01& colour) {
    const auto bytes = colour_bytes(colour);
    return IM_COL32(bytes[0], bytes[1], bytes[2], 255);
}

// Opens the popup `key` beside the control when it was clicked; whether
// the popup is open this frame (then EndPopup must follow).
bool control_popup(const char* key, const Response& control) {
    // GetID hashes the key with the current id stack; opening and beginning share this one value,
    // so they cannot disagree.
    const ImGuiID popup = ImGui::GetID(key);
    if (control.clicked) ImGui::OpenPopupEx(popup);
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // Takes effect as the popup appears. While the popup is closed, BeginPopupEx discards the
    // position, so it does not reach the next window.
    ImGui::SetNextWindowPos(ImVec2(control.rect.Max.x + gap, control.rect.Min.y),
                            ImGuiCond_Appearing);
    return ImGui::BeginPopupEx(popup, kPopupFlags);
}

void popup_heading(std::string_view english) {
    const FontId font = semibold_font(12.0f);
    const std::string text(tr(english));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = text_size(font, text);
    // The text goes straight to the draw list, so this item reserves its room. Its minimum width
    // also keeps the auto-sized popup from shrinking to a short heading.
    ImGui::Dummy(ImVec2(std::max(size.x, kPopupWidth), size.y));
    draw_text(ImGui::GetWindowDrawList(), font, at, ImGui::GetColorU32(ImGuiCol_Text), text);
}

Response colour_control(const Rgb01& colour) {
    const Response control = interact("tool-colour", kControlSize);
    const std::string_view name = tr("Colour");
    record_widget(control, WidgetRole::Button, name);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 centre = control.rect.GetCenter();
    list->AddCircleFilled(centre, 9.0f, opaque(colour));
    // The faint ring gives a pale colour a visible edge.
    list->AddCircle(centre, 9.0f, IM_COL32(0, 0, 0, 50), 0, 1.0f);
    if (control.hovered) hover_tooltip(name);
    return control;
}

Response fill_control(const std::optional<Rgb01>& fill) {
    // The id stays the same while the name below changes with the fill, so the control keeps its
    // identity when a fill is set or cleared.
    const Response control = interact("tool-fill", kControlSize);
    const std::string_view name = tr(fill ? "Fill colour" : "Fill colour: none");
    record_widget(control, WidgetRole::Button, name);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 centre = control.rect.GetCenter();
    const ImVec2 low(centre.x - 8.0f, centre.y - 8.0f);
    const ImVec2 high(centre.x + 8.0f, centre.y + 8.0f);
    if (fill) {
        list->AddRectFilled(low, high, opaque(*fill), 2.0f);
    } else {
        // Lower-left to upper-right on the screen.
        list->AddLine(ImVec2(low.x, high.y), ImVec2(high.x, low.y), IM_COL32(211, 47, 47, 255),
                      1.5f);
    }
    // Drawn last, so the edge lies over the fill or the red "none" stroke.
    list->AddRect(low, high, IM_COL32(0, 0, 0, 90), 2.0f, 0, 1.0f);
    if (control.hovered) {
        const ImRect& r = control.rect;
        list->AddRect(ImVec2(r.Min.x + 2.0f, r.Min.y + 2.0f),
                      ImVec2(r.Max.x - 2.0f, r.Max.y - 2.0f), IM_COL32(0, 0, 0, 40), 6.0f, 0, 1.0f);
        hover_tooltip(name);
    }
    return control;
}

void fill_popup(CommentKind kind, ToolStyle& style, const Response& control) {
    if (!control_popup("tool-fill-popup", control)) return;
    popup_heading("Fill colour");
    // An empty result means no choice in this frame; a choice that itself holds no fill clears the
    // tool's fill.
    if (const auto choice = fill_colour_picker(style.fill)) {
        style.fill = fill_for_tool(kind, *choice);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void opacity_popup(ToolStyle& style, const Response& control) {
    if (!control_popup("tool-opacity-popup", control)) return;
    popup_heading("Opacity");
    int percent = opacity_percent(style.opacity);
    ImGui::SetNextItemWidth(kPopupWidth);
    bool changed = false;
    {
        // The field background is the popup's own.
        const OutlinedFrames outline;
        changed = ImGui::SliderInt("##opacity", &percent, 10, 100, "%d %%");
    }
    // Rounding waits for a real change: an opacity of 0.33 shows as 33 and stays 0.33 until the
    // slider moves.
    if (changed) {
        // The slider moves in steps of 5.
        percent = static_cast<int>(std::lround(percent / 5.0)) * 5;
        // A value typed into an ImGui slider may lie outside its range, so the limits are applied
        // again.
        style.opacity = std::clamp(percent / 100.0, 0.1, 1.0);
    }
    ImGui::EndPopup();
}

void thickness_popup(CommentKind kind, ToolStyle& style, const Response& control) {
    if (!control_popup("tool-thickness-popup", control)) return;
    popup_heading("Line thickness");
    const auto minimum = static_cast<float>(kind_min_width(kind));
    auto width = static_cast<float>(style.width);
    ImGui::SetNextItemWidth(kPopupWidth);
    bool changed = false;
    {
        const OutlinedFrames outline;
        changed = ImGui::SliderFloat("##thickness", &width, minimum, kMaxWidth, "%.1f pt");
    }
    if (changed) {
        // Rounds to half points: 1.3 doubles to 2.6, rounds to 3 and gives 1.5. Halves are exact
        // in binary.
        const double stepped = std::round(static_cast<double>(width) * 2.0) / 2.0;
        style.width = std::clamp(stepped, static_cast<double>(minimum), 12.0);
    }
    ImGui::EndPopup();
}

}  // namespace

int opacity_percent(double opacity) {
    // Rounds because 0.29 * 100 falls just under 29 and a plain cast would give 28. NaN and
    // infinity, which lround cannot convert, read as 100.
    return std::isfinite(opacity) ? static_cast<int>(std::lround(opacity * 100.0)) : 100;
}

std::optional<Rgb01> fill_for_tool(CommentKind kind, const FillChoice& choice) {
    if (!choice.fill || !colour_is_finite(*choice.fill) || !kind_takes_fill(kind))
        return std::nullopt;
    return clamp_colour(*choice.fill);
}

std::optional<Rgb01> comment_tool_properties(CommentKind kind, CommentToolState& state) {
    ImGui::PushID("comment-tool-properties");
    // The values shown are those at the start of the frame.
    const ToolStyle style = tool_style(state, kind);
    std::optional<Rgb01> picked;

    const bool keep = state.keep_tool_selected;
    if (icon_button("pin", kToolPropertySize, keep,
                    tr(keep ? "Keep tool selected: on" : "Keep tool selected"))
            .clicked)
        state.keep_tool_selected = !keep;

    const Response colour = colour_control(style.color);
    if (control_popup("tool-colour-popup", colour)) {
        if (const auto chosen = colour_picker(style.color)) {
            picked = chosen;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }

    ToolStyle changed = style;
    if (picked) changed.color = *picked;
    // The control is drawn as an argument, hence before fill_popup's body places a popup beside
    // it.
    if (kind_takes_fill(kind)) fill_popup(kind, changed, fill_control(style.fill));
    const Response opacity = icon_button("blend", kToolPropertySize, false, tr("Opacity"));
    opacity_popup(changed, opacity);
    if (kind_has_thickness(kind)) {
        const Response thickness =
            icon_button("sliders-horizontal", kToolPropertySize, false, tr("Line thickness"));
        thickness_popup(kind, changed, thickness);
    }

    // Runs whether or not anything changed. Without an entry the edits are dropped, though a
    // picked colour is still returned.
    if (ToolStyle* entry = tool_style_entry(state, kind)) *entry = changed;
    ImGui::PopID();
    return picked;
}

}  // namespace ts::ui
