/*
 * Draws the text controls in immediate mode: the rows take their values by reference, write to
 * them in the frame of a click and keep nothing of their own between frames. format_text_panel
 * runs the rows on a copy of the caller's spec and hands the copy back if it differs, so the
 * caller has to store it for the change to show. added_text_editor instead edits the caller's
 * string in place and reports through flags whether the entry is finished, dropped or still open.
 */
#include "ui/editing/format_text_panel.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/editing/overlay_rows.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Indexed by the numeric value of StandardFamily, so the order must follow the enumerators. The
// entries are also the keys passed to tr.
constexpr std::array<const char*, 3> kFamilies{"Helvetica", "Times", "Courier"};

struct AlignmentButton {
    const char* icon;
    const char* tooltip;
};
// The index of an entry is the alignment value stored in the spec; moving entries would change
// what existing values mean.
constexpr std::array<AlignmentButton, 4> kAlignments{{
    {"align-left", "Align left"},
    {"align-center", "Centre"},
    {"align-right", "Align right"},
    {"align-justify", "Justify"},
}};

constexpr float kStyleButton = 26.0f;
constexpr float kMinEditorWidth = 60.0f;

// A square toggle showing `letter` in `font`, leaning when `italic`,
// selected while `on`.
bool letter_toggle(const char* id, const char* letter, FontId font, bool italic, bool on,
                   std::string_view tooltip) {
    bool clicked = false;
    {
        SizedFont shown(font);
        // The callers' ids start with ##, so the selectable shows no text of its own; the letter
        // is painted over its 18 point square afterwards.
        clicked = ImGui::Selectable(id, on, 0, ImVec2(kStyleButton - 8.0f, kStyleButton - 8.0f));
        const ImVec2 size = ImGui::CalcTextSize(letter);
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        const ImVec2 at((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2);
        ImDrawList* draw = ImGui::GetWindowDrawList();
        // Marks where the letter's vertices begin, so that the slant moves these and nothing drawn
        // before them.
        const int first_vertex = draw->VtxBuffer.Size;
        draw->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), letter);
        if (italic) slant_as_italic(draw, first_vertex, current_font_baseline(at.y));
    }
    if (ImGui::IsItemHovered()) hover_tooltip(tooltip);
    return clicked;
}

void box_colour_row(std::array<double, 3>& colour) {
    if (const auto chosen = colour_swatch_button("text-colour", colour, colour, tr("Colour")))
        colour = *chosen;
}

}  // namespace

std::string font_size_label(double size) { return fmt::format("{} pt", size); }

const char* font_family_name(edit::StandardFamily family) {
    // A value outside the list, a negative one included, becomes an index past the end and falls
    // back to entry 0.
    const auto index = static_cast<std::size_t>(family);
    return kFamilies[index < kFamilies.size() ? index : 0];
}

void font_family_choices(edit::StandardFamily& family) {
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        const auto value = static_cast<edit::StandardFamily>(i);
        if (ImGui::Selectable(imgui_label(tr(kFamilies[i])).c_str(), family == value))
            family = value;
    }
}

void font_size_choices(double& size) {
    for (const double choice : kFontSizeChoices) {
        // Compared exactly, so a size such as 11.5 leaves the list without a selected entry.
        if (ImGui::Selectable(font_size_label(choice).c_str(), size == choice)) size = choice;
    }
}

void font_family_size_row(edit::StandardFamily& family, double& size) {
    ImGui::SetNextItemWidth(110.0f);
    // EndCombo may be called only after a BeginCombo that returned true, that is, while the list
    // is open.
    if (ImGui::BeginCombo("##font-family", std::string(tr(font_family_name(family))).c_str())) {
        font_family_choices(family);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70.0f);
    if (ImGui::BeginCombo("##font-size", font_size_label(size).c_str(),
                          ImGuiComboFlags_HeightLargest)) {
        font_size_choices(size);
        ImGui::EndCombo();
    }
}

void text_style_buttons(bool& bold, bool& italic, std::uint8_t& alignment) {
    ImGui::AlignTextToFramePadding();
    if (letter_toggle("##bold", "B", semibold_font(14.0f), false, bold, tr("Bold"))) bold = !bold;
    ImGui::SameLine();
    if (letter_toggle("##italic", "I", FontId{14.0f, FontFamily::Medium}, true, italic,
                      tr("Italic")))
        italic = !italic;
    ImGui::SameLine();
    ImGui::TextDisabled("|");
    for (std::size_t i = 0; i < kAlignments.size(); ++i) {
        ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        if (icon_button(kAlignments[i].icon, kStyleButton, alignment == i,
                        tr(kAlignments[i].tooltip))
                .clicked)
            alignment = static_cast<std::uint8_t>(i);
        ImGui::PopID();
    }
}

std::optional<TextBoxSpec> format_text_panel(const TextBoxSpec& spec, Color32 note_colour) {
    TextBoxSpec edited = spec;
    ImGui::PushID("format-text");
    section_heading("Format text");
    font_family_size_row(edited.family, edited.size);
    text_style_buttons(edited.bold, edited.italic, edited.align);
    box_colour_row(edited.color);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(note_colour));
    wrapped_text(tr("Thai and Arabic use regular fallback fonts when available."));
    ImGui::PopStyleColor();
    ImGui::PopID();
    // Compared field by field as numbers: picking the value a field already
    // has is no change.
    const bool changed = edited.family != spec.family || edited.size != spec.size ||
                         edited.bold != spec.bold || edited.italic != spec.italic ||
                         edited.align != spec.align || edited.color != spec.color ||
                         edited.text != spec.text || edited.rect != spec.rect;
    if (!changed) return std::nullopt;
    return edited;
}

void added_text_editor(AddedTextEditorValues& values) {
    const float width = std::max(values.box_width, kMinEditorWidth);
    // SetKeyboardFocusHere acts on the next item, so it has to come right before the field.
    // Clearing the request limits it to one frame; otherwise the field would keep asking for the
    // focus after the user clicked elsewhere.
    if (std::exchange(values.focus_request, false)) ImGui::SetKeyboardFocusHere();
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImVec4(values.colour[0] / 255.0f, values.colour[1] / 255.0f,
                                 values.colour[2] / 255.0f, 1.0f));
    ImGui::InputTextMultiline(
        "##added-text-edit", &values.text,
        ImVec2(width, ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2));
    ImGui::PopStyleColor();
    // Both queries refer to the last item drawn, so they must be read before the button row adds
    // its own.
    const bool over_field = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const bool lost_focus = ImGui::IsItemDeactivated();
    if (values.text.empty()) {
        const ImVec2 at = ImGui::GetItemRectMin();
        const ImVec2 pad = ImGui::GetStyle().FramePadding;
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + pad.x, at.y + pad.y),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            std::string(tr("Type text")).c_str());
    }
    added_text_button_row(values.done, values.cancel);
    // Comes after the button row, which writes both flags in each frame and would clear an Escape
    // set earlier. The false keeps a held key from repeating.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) values.cancel = true;
    // Done commits even under `hold`. Without it, a commit needs the field to have lost the focus
    // while the mouse is not over it: a click beside the field gives true with `hold` off and
    // false with it on. `cancel` plays no part in this choice.
    if (values.done) {
        values.commit = true;
    } else if (over_field || !lost_focus) {
        values.commit = false;
    } else {
        values.commit = !values.hold;
    }
}

}  // namespace ts::ui
