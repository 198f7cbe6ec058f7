/*
 * Draws colour swatches and a free colour editor in ImGui and reports a choice in the frame it is
 * made; a result without a value means nothing was picked. Whether the editor is open, and its
 * 8-bit value, are kept between frames under ids taken from the current ID stack, so pickers in
 * different scopes have separate state. The button variants put the same picker into a popup,
 * which closes once something is chosen.
 */
#include "ui/colour_choice/colour_picker.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/colour_choice/colour_values.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

const ImVec2 kCellSize{22.0f, 22.0f};
constexpr float kDotRadius = 9.0f;
// Half the 22-point cell, so the ring's stroke reaches 0.75 past the cell, well inside the gap of
// 6.
constexpr float kRingRadius = 11.0f;
constexpr float kRingStroke = 1.5f;
constexpr ImU32 kRingColour = IM_COL32(198, 40, 40, 255);
constexpr ImU32 kSwatchOutline = IM_COL32(0, 0, 0, 40);
constexpr float kSwatchGap = 6.0f;

using Rgba8 = std::array<std::uint8_t, 4>;

ImU32 opaque(const Rgb01& colour) {
    const auto bytes = colour_bytes(colour);
    return IM_COL32(bytes[0], bytes[1], bytes[2], 255);
}

// With no current colour the editor starts from opaque black.
Rgba8 seed_value(const std::optional<Rgb01>& current) {
    if (!current) return {0, 0, 0, 255};
    const auto bytes = colour_bytes(*current);
    return {bytes[0], bytes[1], bytes[2], 255};
}

void show_hover_text(const Response& cell, std::string_view text) {
    if (cell.hovered) hover_tooltip(text);
}

// The cell that opens the editor: a dimmed dot with a plus sign.
bool other_colour_cell(bool editor_open) {
    const Response cell = interact("other-colour-cell", kCellSize);
    const std::string_view name = tr("Other colour…");
    record_widget(cell, WidgetRole::Button, name, toggled_facts(editor_open));
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 centre = cell.rect.GetCenter();
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    ImU32 dimmed = 0;
    // Scales each byte by 0.6, alpha too, so 255 becomes 153; treating the bytes alike makes their
    // order irrelevant.
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = static_cast<float>((text >> shift) & 0xFFu);
        dimmed |= static_cast<ImU32>(std::lround(channel * 0.6f)) << shift;
    }
    list->AddCircleFilled(centre, kDotRadius, dimmed);
    const float half = 4.5f;
    list->AddLine(ImVec2(centre.x - half, centre.y), ImVec2(centre.x + half, centre.y), text, 1.5f);
    list->AddLine(ImVec2(centre.x, centre.y - half), ImVec2(centre.x, centre.y + half), text, 1.5f);
    if (editor_open || cell.hovered)
        list->AddCircle(centre, kRingRadius, kRingColour, 0, kRingStroke);
    show_hover_text(cell, name);
    return cell.clicked;
}

// The toolkit's editor over the stored 8-bit value; the colour applied.
std::optional<Rgb01> colour_editor(ImGuiContext* context, ImGuiID value_id,
                                   const std::optional<Rgb01>& current) {
    // The stored value wins over `current`, so an edit made over several frames is not lost.
    Rgba8* stored = memory_get<Rgba8>(context, value_id);
    Rgba8 value = stored ? *stored : seed_value(current);
    float edited[3] = {value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f};
    ImGui::SetNextItemWidth(180.0f);
    if (ImGui::ColorPicker3("##other-colour-editor", edited,
                            ImGuiColorEditFlags_NoAlpha | ImGuiColorEditFlags_NoSidePreview)) {
        // The clamp keeps a component outside 0 to 1 from wrapping in the cast; 0.5 becomes 127.5
        // and rounds to 128.
        for (std::size_t at = 0; at < 3; ++at) {
            value[at] =
                static_cast<std::uint8_t>(std::lround(std::clamp(edited[at], 0.0f, 1.0f) * 255.0f));
        }
    }
    // Stored before the button test, so the value survives the early return.
    memory_insert(context, value_id, value);
    if (!ImGui::Button(imgui_label(tr("Apply")).c_str())) return std::nullopt;
    // Built from the rounded bytes, not the editor's floats, so the applied colour is the one
    // stored.
    const Rgb01 applied{value[0] / 255.0, value[1] / 255.0, value[2] / 255.0};
    remember_custom_colour(context, applied);
    return applied;
}

}  // namespace

Response colour_swatch(const Rgb01& colour, bool selected, std::string_view hover_text) {
    // The hover text doubles as the widget id, so swatches with equal text need separate ID
    // scopes. The copy supplies the ending zero that a string_view need not have.
    const Response cell = interact(std::string(hover_text).c_str(), kCellSize);
    record_widget(cell, WidgetRole::Button, hover_text, selected_facts(selected));
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 centre = cell.rect.GetCenter();
    list->AddCircleFilled(centre, kDotRadius, opaque(colour));
    list->AddCircle(centre, kDotRadius, kSwatchOutline, 0, 1.0f);
    if (selected || cell.hovered) list->AddCircle(centre, kRingRadius, kRingColour, 0, kRingStroke);
    show_hover_text(cell, hover_text);
    return cell;
}

std::optional<Rgb01> colour_picker(const std::optional<Rgb01>& current) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiID picker = ImGui::GetID("other-colour");
    const ImGuiID value_id = memory_id("value", picker);
    const bool* stored_open = memory_get<bool>(context, picker);
    bool open = stored_open && *stored_open;
    const auto selected = [&](const Rgb01& colour) {
        return current && colours_match(*current, colour);
    };

    std::optional<Rgb01> chosen;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kSwatchGap, kSwatchGap));
    ImGui::PushID("swatches");
    for (std::size_t at = 0; at < kColourSwatches.size(); ++at) {
        const NamedColour& swatch = kColourSwatches[at];
        // Five swatches to a row; the cell for other colours joins the first row as a sixth.
        if (at % 5 != 0) ImGui::SameLine(0.0f, kSwatchGap);
        if (colour_swatch(swatch.colour, selected(swatch.colour), tr(swatch.name)).clicked)
            chosen = swatch.colour;
        if (at == 4) {
            ImGui::SameLine(0.0f, kSwatchGap);
            if (other_colour_cell(open)) {
                open = !open;
                // Seeds the editor afresh at each toggle, so reopening starts from the current
                // colour and not from an abandoned edit.
                memory_insert(context, value_id, seed_value(current));
            }
        }
    }
    ImGui::PopID();

    const std::vector<Rgb01> recent = recent_custom_colours(context);
    if (!recent.empty()) {
        ImGui::TextUnformatted(imgui_text(tr("Recent colours")).c_str());
        ImGui::PushID("recent");
        for (std::size_t at = 0; at < recent.size(); ++at) {
            if (at > 0) ImGui::SameLine(0.0f, kSwatchGap);
            // The index keeps the ids apart even if two recent colours have the same hex text.
            ImGui::PushID(static_cast<int>(at));
            if (colour_swatch(recent[at], selected(recent[at]), colour_hex(recent[at])).clicked)
                chosen = recent[at];
            ImGui::PopID();
        }
        ImGui::PopID();
    }

    // A swatch clicked in this frame wins, and the editor is not drawn. The toggle has already
    // run, so the editor appears in the very frame of the click that opens it.
    if (open && !chosen) chosen = colour_editor(context, value_id, current);
    ImGui::PopStyleVar();
    // Any choice, from a swatch or from Apply, closes the editor for the next frame.
    if (chosen) open = false;
    memory_insert(context, picker, open);
    return chosen;
}

std::optional<FillChoice> fill_colour_picker(const std::optional<Rgb01>& current) {
    ImGui::PushID("fill-picker");
    std::optional<FillChoice> choice;
    // The outer optional tells whether anything was picked; a default FillChoice inside it is the
    // pick of no fill.
    if (ImGui::Selectable(imgui_label(tr("No fill")).c_str(), !current)) choice = FillChoice{};
    if (const auto colour = colour_picker(current)) choice = FillChoice{*colour};
    ImGui::PopID();
    return choice;
}

namespace {

// The swatch, and while its popup is open the popup begun under it (then
// EndPopup must follow).
bool swatch_popup(const char* id, const std::optional<Rgb01>& shown, std::string_view hover_text) {
    const ImVec4 swatch =
        shown ? ImVec4(static_cast<float>((*shown)[0]), static_cast<float>((*shown)[1]),
                       static_cast<float>((*shown)[2]), 1.0f)
              : ImVec4(1.0f, 1.0f, 1.0f, 0.0f);
    // OpenPopup and BeginPopup need the same id under the same ID stack, or the popup never
    // appears.
    if (ImGui::ColorButton(id, swatch, ImGuiColorEditFlags_NoTooltip, ImVec2(40.0f, 22.0f)))
        ImGui::OpenPopup(id);
    // Asks about the last item, so no other item may come between the button and this test.
    if (!hover_text.empty() && ImGui::IsItemHovered()) hover_tooltip(hover_text);
    place_popup_below(id, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    return ImGui::BeginPopup(id);
}

}  // namespace

// `shown` colours only the button; `current` decides the selected swatch and the editor's start,
// so the two may differ.
std::optional<Rgb01> colour_swatch_button(const char* id, const std::optional<Rgb01>& shown,
                                          const std::optional<Rgb01>& current,
                                          std::string_view hover_text) {
    if (!swatch_popup(id, shown, hover_text)) return std::nullopt;
    const auto chosen = colour_picker(current);
    // Must run between BeginPopup and EndPopup, since it closes the popup being drawn.
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return chosen;
}

std::optional<FillChoice> fill_swatch_button(const char* id, const std::optional<Rgb01>& shown,
                                             const std::optional<Rgb01>& current) {
    if (!swatch_popup(id, shown, {})) return std::nullopt;
    const auto chosen = fill_colour_picker(current);
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return chosen;
}

}  // namespace ts::ui
