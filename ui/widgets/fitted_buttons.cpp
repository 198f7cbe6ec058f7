/*
 * Shortens a label to the room its control has, then hands it to the matching ImGui widget. Each
 * function copies the label into a string of its own, takes off the space the widget needs around
 * its text where it has any, and draws with the fitted result. finish() has to follow the widget
 * at once, because it reads ImGui's last item.
 */
#include "ui/widgets/fitted_buttons.hpp"

#include <imgui_internal.h>

#include <string>

#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

// After the control: the whole label as its tooltip and its name.
void finish(const FittedLabel& fitted, std::string_view whole) {
    // A label that was not cut already reads whole, so it gets neither a tooltip nor a second
    // name.
    if (!fitted.cut) return;
    name_recorded_widget(ImGui::GetItemID(), whole);
    // A disabled control shows its tooltip too. Without "##" the find gives npos, and substr then
    // keeps the whole label.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        hover_tooltip(whole.substr(0, whole.find("##")));
}

// A width the caller gave (positive), or the room up to `edge` less
// `right` (0 or negative, as ImGui reads a size).
float room_of(float given, float room) { return given > 0.0f ? given : room + given; }

}  // namespace

bool fitted_button(std::string_view label, ImVec2 size, float room) {
    std::string storage;
    const std::string whole(text_for_imgui(label, storage));
    const float padding = 2.0f * ImGui::GetStyle().FramePadding.x;
    // With a frame padding of 4 and a room of 200, a size.x of 120 leaves 112 for the text, 0
    // leaves 192 and -20 leaves 172.
    const float text_room = room_of(size.x, room) - padding;
    // A width of its own holds whatever window it stands in.
    const FittedLabel fitted =
        size.x > 0.0f ? elide_label(whole, text_room) : fit_label_to_room(whole, text_room);
    const bool pressed = ImGui::Button(fitted_imgui_label(fitted, whole).c_str(), size);
    finish(fitted, whole);
    return pressed;
}

bool fitted_small_button(std::string_view label, float room) {
    std::string storage;
    const std::string whole(text_for_imgui(label, storage));
    const FittedLabel fitted =
        fit_label_to_room(whole, room - 2.0f * ImGui::GetStyle().FramePadding.x);
    const bool pressed = ImGui::SmallButton(fitted_imgui_label(fitted, whole).c_str());
    finish(fitted, whole);
    return pressed;
}

bool fitted_selectable(std::string_view label, bool selected, ImGuiSelectableFlags flags,
                       ImVec2 size) {
    std::string storage;
    const std::string whole(text_for_imgui(label, storage));
    const FittedLabel fitted =
        elide_label(whole, room_of(size.x, ImGui::GetContentRegionAvail().x));
    const bool pressed =
        ImGui::Selectable(fitted_imgui_label(fitted, whole).c_str(), selected, flags, size);
    finish(fitted, whole);
    return pressed;
}

bool fitted_combo(const char* id, std::string_view preview, ImGuiComboFlags flags) {
    std::string storage;
    const std::string whole(text_for_imgui(preview, storage));
    const ImGuiStyle& style = ImGui::GetStyle();
    const float arrow =
        (flags & ImGuiComboFlags_NoArrowButton) != 0 ? 0.0f : ImGui::GetFrameHeight();
    // CalcItemWidth must be read before BeginCombo, which uses up a width set with
    // SetNextItemWidth.
    const FittedLabel fitted =
        elide_label(whole, ImGui::CalcItemWidth() - arrow - 2.0f * style.FramePadding.x);
    const bool open = ImGui::BeginCombo(id, fitted.text.c_str(), flags);
    // While the list is open its popup is the current window, so the frame's hover is tested only
    // when closed.
    if (!open && fitted.cut && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        hover_tooltip(preview);
    return open;
}

}  // namespace ts::ui
